// Measuring a line of text; the runtime installs the renderer's font metrics.
#pragma once

#include <functional>
#include <string>

namespace sky::ui {

/// Width in pixels of one line of text at a pixel size.
using TextMeasure = std::function<float(const std::string& text, float pixelSize, bool bold)>;
/// Installs the runtime's measure (empty: back to the estimate of 0.55 × size per character).
void setTextMeasure(TextMeasure measure);
float measureText(const std::string& text, float pixelSize, bool bold);

}  // namespace sky::ui
