#pragma once
// A read-only view of one value of a parsed JSON document, with the few questions the
// location reader asks (type tests, lookups, sizes, iteration). City files are large, so
// they are parsed with the fast parser; the view keeps the reader's code independent of it.
// A missing key or index gives a null view, which answers every type test with false.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <simdjson.h>

namespace game {

class JsonView {
public:
    JsonView() = default;
    explicit JsonView(simdjson::dom::element e) : _e(e), _valid(true) {}

    bool is_null() const { return !_valid || _e.is_null(); }
    bool is_object() const { return _valid && _e.is_object(); }
    bool is_array() const { return _valid && _e.is_array(); }
    bool is_string() const { return _valid && _e.is_string(); }
    bool is_boolean() const { return _valid && _e.is_bool(); }
    bool is_number() const { return _valid && _e.is_number(); }
    bool is_number_integer() const { return _valid && (_e.is_int64() || _e.is_uint64()); }
    bool is_number_unsigned() const { return _valid && (_e.is_uint64() || (_e.is_int64() && int64_t(_e) >= 0)); }

    float AsFloat() const {
        double d = 0.0;
        return _valid && !_e.get_double().get(d) ? static_cast<float>(d) : 0.0f;
    }
    int AsInt() const {
        int64_t i = 0;
        if (_valid && !_e.get_int64().get(i)) return static_cast<int>(i);
        uint64_t u = 0;
        return _valid && !_e.get_uint64().get(u) ? static_cast<int>(u) : 0;
    }
    std::uint64_t AsUint64() const {
        uint64_t u = 0;
        if (_valid && !_e.get_uint64().get(u)) return u;
        int64_t i = 0;
        return _valid && !_e.get_int64().get(i) && i >= 0 ? static_cast<std::uint64_t>(i) : 0;
    }
    bool AsBool() const {
        bool b = false;
        return _valid && !_e.get_bool().get(b) && b;
    }
    std::string AsString() const {
        std::string_view s;
        return _valid && !_e.get_string().get(s) ? std::string(s) : std::string();
    }

    // Elements of an array, members of an object; 0 for anything else.
    std::size_t size() const {
        if (is_array()) return simdjson::dom::array(_e).size();
        if (is_object()) return simdjson::dom::object(_e).size();
        return 0;
    }
    bool contains(std::string_view key) const {
        simdjson::dom::element found;
        return is_object() && !simdjson::dom::object(_e).at_key(key).get(found);
    }
    JsonView operator[](std::string_view key) const {
        simdjson::dom::element found;
        if (is_object() && !simdjson::dom::object(_e).at_key(key).get(found)) return JsonView(found);
        return {};
    }
    JsonView operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    // Indexed access walks the array once and keeps its elements, so loops by index stay linear.
    JsonView operator[](std::size_t index) const {
        if (!is_array()) return {};
        if (!_items) {
            _items = std::make_shared<std::vector<simdjson::dom::element>>();
            for (simdjson::dom::element item : simdjson::dom::array(_e)) _items->push_back(item);
        }
        return index < _items->size() ? JsonView((*_items)[index]) : JsonView();
    }
    JsonView operator[](int index) const { return index < 0 ? JsonView() : (*this)[static_cast<std::size_t>(index)]; }

    // Walks an array's elements or an object's members (key() names a member; it lives as long
    // as the parsed document); nothing else.
    class Iterator {
    public:
        JsonView operator*() const { return _object ? JsonView((*_members)[_i].second) : JsonView((*_elements)[_i]); }
        std::string_view key() const { return _object ? (*_members)[_i].first : std::string_view(); }
        Iterator& operator++() {
            ++_i;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return _i != other._i; }
        bool operator==(const Iterator& other) const { return _i == other._i; }

    private:
        friend class JsonView;
        bool _object = false;
        std::size_t _i = 0;
        std::shared_ptr<std::vector<simdjson::dom::element>> _elements;
        std::shared_ptr<std::vector<std::pair<std::string_view, simdjson::dom::element>>> _members;
    };
    Iterator begin() const { return Make(0); }
    Iterator end() const {
        Iterator it;
        it._i = size();
        return it;
    }

private:
    Iterator Make(std::size_t i) const {
        Iterator it;
        it._i = i;
        if (is_object()) {
            it._object = true;
            it._members = std::make_shared<std::vector<std::pair<std::string_view, simdjson::dom::element>>>();
            for (const auto field : simdjson::dom::object(_e)) it._members->emplace_back(field.key, field.value);
        } else if (is_array()) {
            (*this)[std::size_t{0}];  // fills _items
            it._elements = _items;
        } else {
            it._elements = std::make_shared<std::vector<simdjson::dom::element>>();
        }
        return it;
    }

    simdjson::dom::element _e;
    bool _valid = false;
    mutable std::shared_ptr<std::vector<simdjson::dom::element>> _items;
};

}  // namespace game
