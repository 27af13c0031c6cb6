#include "resume/resume_file.h"

namespace resume {

// The decision needs the whole file, which the DOS layer holds anyway: a code page 437 file
// almost never happens to be valid UTF-8, so one look at every byte tells the two apart. A
// character shown by a nearer form is text whatever that form is: a curly quote made straight
// neither opens nor closes a quoted field.
pc::DataFile& OpenResumeFile(pc::DosFiles& files, std::string_view dos_name,
                             const SubstitutionSink& each) {
  pc::DataFile& file = files.Open(dos_name);
  if (!IsUtf8WithHighBytes(file.Data())) return file;
  // A flag a byte: a file of nothing but replaced characters would need eight bytes a byte as
  // a list of offsets.
  std::vector<bool> text_bytes;
  std::string text = TranscodeUtf8ToCp437(file.Data(), [&](const Substitution& substitution) {
    const size_t end = substitution.output_index + substitution.replacement.size();
    if (text_bytes.size() < end) text_bytes.resize(end);
    for (size_t at = substitution.output_index; at < end; ++at) text_bytes[at] = true;
    if (each) each(substitution);
  });
  file.ReplaceData(std::move(text), std::move(text_bytes));
  return file;
}

pc::DataFile& OpenResumeFile(pc::DosFiles& files, std::string_view dos_name,
                             std::vector<Substitution>* substitutions) {
  if (substitutions == nullptr) return OpenResumeFile(files, dos_name, SubstitutionSink());
  substitutions->clear();
  return OpenResumeFile(files, dos_name, [&](const Substitution& substitution) {
    substitutions->push_back(substitution);
  });
}

}  // namespace resume
