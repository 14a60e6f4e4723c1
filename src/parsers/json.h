#pragma once

#include <memory>
#include <string>
#include <string_view>

struct cJSON;

namespace skaldo {

/**
 * A JSON value under construction. Members keep the order in which they are added. A string that is not valid UTF-8
 * is taken as Latin-1. Throws std::bad_alloc when memory runs out.
 */
class Json {
public:
    static Json object();
    static Json array();
    static Json number(double value);
    static Json string(std::string_view value);

    /** Adds a member to an object. */
    void add(const char* key, Json value);
    void add(const char* key, std::string_view value) { add(key, string(value)); }
    void add(const char* key, double value) { add(key, number(value)); }

    /** Adds an element to an array. */
    void append(Json element);

    bool isEmpty() const;

    /** One member a line, indented with tabs. */
    std::string print() const;

private:
    struct Deleter {
        void operator()(cJSON* node) const;
    };

    explicit Json(cJSON* node);

    std::unique_ptr<cJSON, Deleter> node_;
};

} // namespace skaldo
