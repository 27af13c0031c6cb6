// How big a written site is: what it holds on the disk, and what a reader's first visit
// transfers from a server that compresses its answers with gzip.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace publish {

struct SiteSize {
  size_t files = 0;
  uintmax_t bytes = 0;
  // What a first visit loads (every file but those the page never asks for: the font's licence,
  // the link preview's picture), each file gzipped as a server compresses an answer, or as it is
  // where that saves nothing (the font picture is compressed already).
  uintmax_t first_visit = 0;
};

// Every regular file directly in `site`.
SiteSize MeasureSite(const std::filesystem::path& site);

// "812 bytes", "14.2 KiB", "1.4 MiB".
std::string ByteCount(uintmax_t bytes);

// "17 files, 1.4 MiB; a first visit transfers 402.3 KiB gzipped".
std::string SizeText(const SiteSize& size);

}  // namespace publish
