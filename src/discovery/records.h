#pragma once

#include "discovery/wire.h"

#include <skaldo/quilnamer_records.h>

#include <memory>

namespace skaldo::quilnamer {

/** A record of its type's class, or a plain one for a type without a class. Null if the source breaks. */
std::unique_ptr<QNMQuilNamerRecord> readRecord(ByteSource& source);

bool hasRecordClass(QNMRecordType type);

} // namespace skaldo::quilnamer
