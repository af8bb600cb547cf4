// Rows as an import reads them, packed one after another into one buffer until the whole file is
// known to be good: a small row takes a few bytes there instead of the 256 of a StoredOperation,
// so a file refused at its end (a million rows past the limit) never held them all unpacked.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "store/Records.h"

namespace xs::macrofile {

class PackedRows {
 public:
  void Add(const StoredOperation& row);  // its id is not kept
  size_t Count() const { return count_; }
  void Clear();
  // Every row, in order, in a vector of exactly their number; leaves this empty.
  std::vector<StoredOperation> Unpack();

 private:
  // Per row: each field as its length (7 bits a byte) and its bytes. In blocks of about 1 MiB,
  // each let go as soon as it is unpacked, so the rows never stand twice in memory.
  std::vector<std::string> blocks_;
  size_t count_ = 0;
};

}  // namespace xs::macrofile
