#pragma once
// The offset table and table directory of one font, as a font file and a
// collection member both write them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fontfile/stream.h"

namespace tsy {

// Writes the offset table for Count tables at Origin (the stream's position)
// and reserves the directory behind it, so that the first table body lands
// after it. Returns where the directory ends.
uint64_t WriteTableDirectoryHead(TStream& S, uint32_t Version, uint16_t Count);

// Ends the table whose Length bytes were written from Start: pads it to four
// bytes from Origin, fills its directory record (number Index) and returns
// to the end of the padding. Returns the table's checksum.
uint32_t FinishTableRecord(TStream& S, uint64_t Origin, size_t Index, const std::string& Tag, uint64_t Start,
                           uint64_t Length);

}  // namespace tsy
