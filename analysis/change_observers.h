#pragma once

// A list of callbacks told about a change. Callbacks run on the thread that
// made the change; one may remove itself (or another) while being told.

#include <functional>
#include <utility>
#include <vector>

template <typename... Args>
class ChangeObservers {
public:
    using Callback = std::function<void(Args...)>;

    // An id for Remove.
    int Add(Callback callback) {
        m_list.emplace_back(++m_nLastId, std::move(callback));
        return m_nLastId;
    }
    void Remove(int id) {
        std::erase_if(m_list, [id](const auto& entry) { return entry.first == id; });
    }
    bool Empty() const { return m_list.empty(); }

    void Notify(Args... args) const {
        if (m_list.empty()) return;
        const auto copy = m_list;
        for (const auto& entry : copy) entry.second(args...);
    }

private:
    std::vector<std::pair<int, Callback>> m_list;
    int m_nLastId = 0;
};
