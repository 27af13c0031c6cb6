#include "resume/resume_file.h"

namespace resume {

// The decision needs the whole file, which the DOS layer holds anyway: a code page 437 file
// almost never happens to be valid UTF-8, so one look at every byte tells the two apart. A
// character shown by a nearer form is text whatever that form is: a curly quote made straight
// neither opens nor closes a quoted field.
pc::DataFile& OpenResumeFile(pc::DosFiles& files, std::string_view dos_name,
                             std::vector<Substitution>* substitutions) {
  pc::DataFile& file = files.Open(dos_name);
  if (substitutions != nullptr) substitutions->clear();
  if (!IsUtf8WithHighBytes(file.Data())) return file;
  Transcoded text = TranscodeUtf8ToCp437(file.Data());
  std::vector<size_t> text_offsets;
  for (const Substitution& substitution : text.Substitutions) {
    for (size_t i = 0; i < substitution.Replacement.size(); ++i)
      text_offsets.push_back(substitution.OutputIndex + i);
  }
  file.ReplaceData(std::move(text.Text), std::move(text_offsets));
  if (substitutions != nullptr) *substitutions = std::move(text.Substitutions);
  return file;
}

}  // namespace resume
