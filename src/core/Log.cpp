/*
 * Forwards log lines to one replaceable sink; while none is installed, AddLogLine drops the text.
 */
#include "core/Log.h"

#include <utility>

namespace {

std::function<void(const QString&)>& sink()
{
    static std::function<void(const QString&)> installed;
    return installed;
}

} // namespace

void AddLogLine(const QString& text)
{
    if (sink())
        sink()(text);
}

void SetLogSink(std::function<void(const QString&)> lines)
{
    sink() = std::move(lines);
}
