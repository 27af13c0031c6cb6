#include "publish/site_size.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "publish/web_files.h"

namespace publish {
namespace {

namespace fs = std::filesystem;

// The size of `bytes` in the gzip format at zlib's default level, the level web servers
// commonly compress at.
uintmax_t GzippedSize(const std::string& bytes) {
  z_stream stream{};
  constexpr int kGzipWindow = 15 + 16;  // the largest window, with a gzip header and trailer
  constexpr int kMemoryLevel = 8;
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, kMemoryLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK)
    return bytes.size();
  std::array<unsigned char, 1 << 16> out{};
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  uintmax_t size = 0;
  int result = Z_OK;
  do {
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    result = deflate(&stream, Z_FINISH);
    size += out.size() - stream.avail_out;
  } while (result == Z_OK);
  deflateEnd(&stream);
  return result == Z_STREAM_END ? size : bytes.size();
}

std::string WithOneDecimal(double value, const char* unit) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.1f %s", value, unit);
  return text.data();
}

// The picture a shared link previews with is fetched by the link's preview, not by the page.
bool LoadedByThePage(std::string_view name) {
  return name != kPreviewImage &&
         std::none_of(kWebFiles.begin(), kWebFiles.end(),
                      [&](const WebFile& file) { return !file.loaded && file.name == name; });
}

}  // namespace

SiteSize MeasureSite(const fs::path& site) {
  SiteSize size;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(site, error)) {
    if (!entry.is_regular_file(error)) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ++size.files;
    size.bytes += bytes.size();
    if (LoadedByThePage(entry.path().filename().string()))
      size.first_visit += std::min<uintmax_t>(bytes.size(), GzippedSize(bytes));
  }
  return size;
}

std::string ByteCount(uintmax_t bytes) {
  constexpr double kKibi = 1024.0;
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  const double kibibytes = static_cast<double>(bytes) / kKibi;
  // Below what would round up to 1024.0 KiB.
  if (kibibytes < kKibi - 0.05) return WithOneDecimal(kibibytes, "KiB");
  return WithOneDecimal(kibibytes / kKibi, "MiB");
}

std::string SizeText(const SiteSize& size) {
  return std::to_string(size.files) + (size.files == 1 ? " file, " : " files, ") +
         ByteCount(size.bytes) + "; a first visit transfers " + ByteCount(size.first_visit) +
         " gzipped";
}

}  // namespace publish
