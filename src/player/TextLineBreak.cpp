#include "player/TextLineBreak.h"

#include "platform/base/Log.h"
#include "platform/render/TextLabel.h"

namespace sl {

void TextLineBreak::Start() {
    TextLabel* label = GetComponent<TextLabel>();
    if (!label) return;
    str = label->Text();
    str2 = label->Text();
    Log::Info(str);
    Log::Info(std::to_string(str.size()));
    Log::Info(str.substr(0, 2));
    Log::Info(str2);
    Log::Info(std::to_string(str2.size()));
    // A text too short to have a third character is left as it is.
    if (str.size() < 3) return;
    Log::Info(str.substr(3));
    label->SetText(str.substr(0, 2) + "\n" + str.substr(3));
}

} // namespace sl
