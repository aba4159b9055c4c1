// Description texts of selected objects.
#include "selection/selection_text.h"

#include <cstdio>

#include "context/text_buffer.h"

namespace brinvel {

std::string DescribeObject(const char* format, const TypeStyle& style, int32_t typeCode,
                           std::initializer_list<const RcString*> labels) {
  const char* name = style.typeName != nullptr ? style.typeName : "";
  const unsigned code = static_cast<unsigned>(typeCode);
  // A null buffer of size zero makes snprintf only count the characters; a negative result leaves
  // the heading empty.
  const int length = std::snprintf(nullptr, 0, format, name, code);
  std::string text;
  if (length > 0) {
    // One more char for the terminating null that snprintf writes; the resize below drops it
    // again.
    text.resize(static_cast<size_t>(length) + 1);
    std::snprintf(text.data(), text.size(), format, name, code);
    text.resize(static_cast<size_t>(length));
  }
  for (const RcString* label : labels) {
    if (label == nullptr || label->empty()) continue;
    text += "\r\n";
    text += label->view();
    if (text.size() >= kTextBufferChars) break;
  }
  // The label that reached the limit may run past it; this cuts the text back to kTextBufferChars.
  if (text.size() > kTextBufferChars) text.resize(kTextBufferChars);
  return text;
}

}  // namespace brinvel
