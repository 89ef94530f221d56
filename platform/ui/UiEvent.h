#pragma once
// A list of listeners that an interface element calls (a button's click, a slider's value).
// Listeners are removed by the id AddListener returned, or all at once. Changing the list
// from inside a listener is safe: a listener added during a call waits for the next call, and
// one removed during a call is not called any more.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ui {

using ListenerId = uint32_t;

template <class... Args>
class UiEvent {
public:
    using Callback = std::function<void(Args...)>;

    ListenerId AddListener(Callback callback) {
        const ListenerId id = ++_nextId;
        _entries.push_back({id, std::make_shared<Callback>(std::move(callback))});
        return id;
    }
    bool RemoveListener(ListenerId id) {
        const auto it = std::find_if(_entries.begin(), _entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it == _entries.end()) return false;
        _entries.erase(it);
        return true;
    }
    void RemoveAllListeners() { _entries.clear(); }
    int ListenerCount() const { return static_cast<int>(_entries.size()); }

    void Invoke(Args... args) {
        const std::vector<Entry> snapshot = _entries;
        for (const Entry& e : snapshot) {
            const bool present =
                std::any_of(_entries.begin(), _entries.end(), [&](const Entry& x) { return x.id == e.id; });
            if (present && *e.callback) (*e.callback)(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Callback> callback;
    };
    std::vector<Entry> _entries;
    ListenerId _nextId = 0;
};

}  // namespace ui
