#include "check/field_scan.h"

#include "pc/run_time_error.h"

namespace check {

FieldScan ScanFields(pc::DataFile& file) {
  FieldScan scan;
  try {
    while (!resume::EndOfData(file)) {
      scan.Broken = {};
      resume::ReadField(file, scan.Broken.Text, &scan.Broken.Place);
      scan.Fields.push_back(std::move(scan.Broken));
    }
    scan.Broken = {};
  } catch (const pc::RunTimeError&) {
    // The reader fails only with error 62, and only where the data ends inside a field.
    scan.End = scan.Broken.Place.Quoted ? ScanEnd::UnclosedQuote : ScanEnd::NoLineEnd;
  }
  return scan;
}

}  // namespace check
