#pragma once

#include "platform/sheet/biff/ptg/Ptg.h"
#include "platform/sheet/biff/stream/ByteReader.h"

namespace sheet::biff {

// One token as read from a formula's bytes, owning nothing: the parts of
// variable length stay in the bytes, which must outlive the view. Fields
// mean what they mean in Ptg.
struct PtgView {
    uint8_t id = 0;
    uint8_t attrType = 0;
    uint16_t sheetRef = 0;
    bool wide = false;  // Str: UTF-16 characters, else 8-bit
    int value = 0;
    int value2 = 0;
    double number = 0;
    PtgCell first, last;
    // Str: the characters; Attr choose: the jump table; Mem*: the bytes after the id.
    const char* data = nullptr;
    qsizetype size = 0;  // of data, in bytes

    PtgKind kind() const { return ptgKind(id); }
    PtgClass tokenClass() const { return ptgClass(id); }
    QString text() const;
    uint16_t jump(int i) const;
    QByteArray raw() const { return QByteArray(data, size); }
    Ptg toPtg() const;
};

// The one reader of the token layout: walks a formula's token bytes token by
// token. Each read throws BiffError (Damaged) for bytes that are no valid
// token, naming the offset as a ByteReader does.
class PtgReader {
public:
    explicit PtgReader(const QByteArray& tokens) : in_(tokens, "formula") {}

    bool atEnd() const { return in_.atEnd(); }
    PtgView next();

    // Tokens over the limit of a formula's 16-bit length cannot be valid.
    static constexpr int kMaxTokens = 65536;

private:
    ByteReader in_;
    int count_ = 0;
};

// The extra data after a formula's tokens: array constants and the ranges of
// MemArea tokens, which the tokens use in their order.
class PtgExtraReader {
public:
    explicit PtgExtraReader(const QByteArray& extra) : in_(extra, "formula constants") {}

    struct ArraySize {
        int rows = 0;
        int cols = 0;
    };
    // The size of the next array constant; its values follow, row by row.
    ArraySize arraySize();
    // double, QString, bool, an ArrayError, or nothing for an empty value.
    QVariant arrayValue();
    // The ranges of the next MemArea token, as stored.
    QByteArray memArea();

private:
    ByteReader in_;
};

} // namespace sheet::biff
