#pragma once

#include <span>

namespace skaldo::dm {

/** One symbol size. Every data region is framed by a finder and a clock track, each one module wide. */
struct Version {
    int rows;
    int columns;
    int regionRows;
    int regionColumns;
    int dataCodewords;
    int checkCodewordsPerBlock;
    /** The number of interleaved Reed-Solomon blocks. */
    int blocks;

    /** The size of the data regions when pushed together without their frames. */
    constexpr int mappingRows() const { return rows / (regionRows + 2) * regionRows; }
    constexpr int mappingColumns() const { return columns / (regionColumns + 2) * regionColumns; }
    constexpr int codewords() const { return dataCodewords + blocks * checkCodewordsPerBlock; }
};

std::span<const Version> versions();

/** Null when there is no such size. */
const Version* findVersion(int columns, int rows);

/** Whether there is such a size either way round, as a mirrored symbol shows its counts exchanged. */
bool isSymbolSize(int columns, int rows);

} // namespace skaldo::dm
