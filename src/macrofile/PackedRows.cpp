/*
 * Packs operation rows into a list of byte blocks and unpacks them back. Add writes each of the
 * eight text fields and then the PNG bytes as a length prefix followed by the bytes, and starts a
 * new block once the current one reaches 1 MiB. Unpack reads the blocks in order, frees each block
 * as soon as its rows are rebuilt, and then resets the count.
 */
#include "macrofile/PackedRows.h"

#include <string_view>

namespace xs::macrofile {
namespace {

constexpr size_t kBlockBytes = size_t{1} << 20;

// The length is written in groups of 7 bits, lowest group first, with the top bit set on every
// byte but the last. For example, 300 is written as 0xAC 0x02, then the field's bytes follow.
void Put(std::string& out, std::string_view field) {
  size_t n = field.size();
  do {
    const auto low = static_cast<unsigned char>(n & 0x7F);
    n >>= 7;
    out.push_back(static_cast<char>(n != 0 ? (low | 0x80) : low));
  } while (n != 0);
  out.append(field);
}

// Reads a length the way Put wrote it, then returns that many bytes and moves `in` past them. For
// example, 0xAC 0x02 gives 44 | (2 << 7) = 300.
std::string_view Take(std::string_view& in) {
  size_t n = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(in.front());
    in.remove_prefix(1);
    n |= static_cast<size_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) break;
  }
  const std::string_view field = in.substr(0, n);
  in.remove_prefix(n);
  return field;
}

}  // namespace

void PackedRows::Add(const StoredOperation& row) {
  // The size check happens before the row is added, so a block can grow past 1 MiB by one row. The
  // extra 256 bytes reserved cover a typical last row.
  if (blocks_.empty() || blocks_.back().size() >= kBlockBytes) {
    blocks_.emplace_back();
    blocks_.back().reserve(kBlockBytes + 256);
  }
  std::string& bytes = blocks_.back();
  for (const std::string* field : {&row.kind, &row.x, &row.y, &row.param1, &row.param2, &row.param3, &row.delay, &row.label}) {
    Put(bytes, *field);
  }
  Put(bytes, std::string_view(reinterpret_cast<const char*>(row.png.data()), row.png.size()));
  ++count_;
}

void PackedRows::Clear() {
  std::vector<std::string>().swap(blocks_);
  count_ = 0;
}

std::vector<StoredOperation> PackedRows::Unpack() {
  std::vector<StoredOperation> rows;
  rows.reserve(count_);
  for (std::string& block : blocks_) {
    std::string_view in = block;
    while (!in.empty()) {
      StoredOperation& row = rows.emplace_back();
      for (std::string* field : {&row.kind, &row.x, &row.y, &row.param1, &row.param2, &row.param3, &row.delay, &row.label}) {
        *field = Take(in);
      }
      const std::string_view png = Take(in);
      row.png.assign(png.begin(), png.end());
    }
    // Swapping with an empty string releases the block's memory now, rather than when the whole
    // vector goes.
    std::string().swap(block);
  }
  Clear();
  return rows;
}

}  // namespace xs::macrofile
