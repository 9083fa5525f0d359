/*
 * Changes process environment variables for one scope and restores them on destruction; set and
 * unset return the object, so changes can be chained. Each change first remembers the variable's
 * prior value, or a null byte array if the variable was not set.
 */
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <utility>
#include <vector>

namespace testing_support {

// Environment variables set for the life of the object, then put back.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    ScopedEnvironment& set(const char* name, const QByteArray& value)
    {
        remember(name);
        qputenv(name, value);
        return *this;
    }
    ScopedEnvironment& unset(const char* name)
    {
        remember(name);
        qunsetenv(name);
        return *this;
    }
    ~ScopedEnvironment()
    {
        // Restoring the newest change first lets a variable changed twice end with the value it
        // had before the first change.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second.isNull())
                qunsetenv(it->first.constData());
            else
                qputenv(it->first.constData(), it->second);
        }
    }

private:
    void remember(const char* name)
    {
        saved_.emplace_back(QByteArray(name), qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
    }
    std::vector<std::pair<QByteArray, QByteArray>> saved_;
};

} // namespace testing_support
