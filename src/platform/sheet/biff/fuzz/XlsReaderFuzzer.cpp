// libFuzzer target over the Excel 97 reader: a whole file (when the input
// starts with the compound file signature) or a bare workbook stream, read
// into a workbook with the password of the encrypted seed, and written back.
// Any exception other than the file layer's and the engine's own is a bug.

#include "platform/sheet/biff/XlsFile.h"
#include "platform/sheet/model/SheetError.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QByteArray kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    sheet::Workbook workbook;
    sheet::biff::XlsFile file;
    try {
        if (bytes.startsWith(kSignature))
            file.loadBytes(bytes, QStringLiteral("908172"), workbook);
        else
            file.loadStream(bytes, QStringLiteral("908172"), workbook);
    } catch (const sheet::biff::BiffError&) {
        return 0;
    }
    try {
        file.saveBytes(workbook);
    } catch (const sheet::biff::BiffError&) {
    } catch (const sheet::SheetError&) {
    }
    return 0;
}
