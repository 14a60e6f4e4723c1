#pragma once

#include "engine/image/gray_image.h"

#include <skaldo/engine_results.h>

#include <gmock/gmock.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Scanning through the public interface. In a program that uses any of this, every test starts with the engine's
// initial settings.

namespace skaldo {

void PrintTo(const TQResult& result, std::ostream* out);

} // namespace skaldo

namespace skaldo::test {

void resetEngine();

/** Scans for one symbol of these families, with whatever other settings the test has made. */
std::optional<TQResult> scan(const GrayImage& picture, TQCodeMask families = kCodeMaskAll);

/** The same in multi-code mode. */
std::vector<TQResult> scanAll(const GrayImage& picture, TQCodeMask families = kCodeMaskAll);

std::vector<std::string> bytesOf(const std::vector<TQResult>& results);

enum class Gs1 { No, Yes };

using ReadMatcher = testing::Matcher<const std::optional<TQResult>&>;

ReadMatcher IsRead(const std::string& bytes);
ReadMatcher IsRead(const std::string& bytes, Gs1 gs1);
ReadMatcher IsRead(const std::string& bytes, TQResultType type);
ReadMatcher IsNotRead();

/** The outline has a corner within the tolerance, in pixels, of each corner of the rectangle, and does not cross
 * itself. */
ReadMatcher IsOutlinedAt(const RectI& rect, float tolerance);

} // namespace skaldo::test
