#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace sheet::biff {

// The number formats Excel 97 files refer to by index without a FORMAT
// record (0 "General" ... 49 "@"), in their invariant codes.
class BuiltInFormats {
public:
    // The code of a built-in index; nothing for an index that is not built in.
    static std::optional<QString> code(uint16_t index);
    // The built-in index of a code; nothing when the code is not built in.
    static std::optional<uint16_t> index(const QString& code);
    // Custom formats are numbered from here.
    static constexpr uint16_t kFirstCustom = 164;
};

} // namespace sheet::biff
