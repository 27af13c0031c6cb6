// An in-memory directory for tests, with files that can be made unreadable and a count of opens.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/file_system.h"

namespace testing_support {

class VirtualFileSystem final : public pc::FileSystem {
 public:
  void Create(std::string_view name, std::string_view contents) {
    files_[std::string(name)] = std::string(contents);
  }
  void Remove(std::string_view name) { files_.erase(std::string(name)); }
  void MakeUnreadable(std::string_view name) { unreadable_.emplace_back(name); }
  // What a link would make of the file of `name`; its data stays as created.
  void SetFacts(std::string_view name, pc::EntryFacts facts) {
    facts_[std::string(name)] = std::move(facts);
  }
  int OpenCount() const { return open_count_; }

  std::vector<std::string> ListNames() const override;
  std::unique_ptr<pc::ByteSource> Open(std::string_view exact_name, int16_t& error) override;
  pc::EntryFacts Facts(std::string_view exact_name) const override {
    const auto found = facts_.find(exact_name);
    return found == facts_.end() ? pc::EntryFacts{} : found->second;
  }

 private:
  std::map<std::string, std::string, std::less<>> files_;
  std::map<std::string, pc::EntryFacts, std::less<>> facts_;
  std::vector<std::string> unreadable_;
  int open_count_ = 0;
};

}  // namespace testing_support
