#pragma once

#include <algorithm>
#include <vector>

namespace db {

// Calls `call` for each member of a list of observers. Observers may come
// and go while being told; each is told only while it is still listed.
template <typename T, typename Call>
void eachAttached(const std::vector<T*>& list, Call call)
{
    const std::vector<T*> snapshot = list;
    for (T* member : snapshot)
        if (std::find(list.begin(), list.end(), member) != list.end())
            call(*member);
}

// Takes a member off a list of observers.
template <typename T>
void detachFrom(std::vector<T*>& list, T* member)
{
    list.erase(std::remove(list.begin(), list.end(), member), list.end());
}

} // namespace db
