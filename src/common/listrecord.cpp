// The writing half of free-form records.
#include "common/fileunits.h"
#include "common/format.h"
#include "common/listdirected.h"

namespace korva {

// A record with items begins with one blank; a record without items is empty.
ListRecord& ListRecord::operator<<(std::string_view text) {
  if (text_.empty()) text_.push_back(' ');
  text_.append(text);
  return *this;
}

ListRecord& ListRecord::operator<<(int32_t value) {
  if (text_.empty()) text_.push_back(' ');
  put_int(text_, value, 12);
  return *this;
}

ListRecord& ListRecord::operator<<(double value) {
  if (text_.empty()) text_.push_back(' ');
  put_general(text_, value, 25, 16, -1, 1);
  return *this;
}

int write_list(int unit, const ListRecord& record) { return write_record(unit, record.text()); }

}  // namespace korva
