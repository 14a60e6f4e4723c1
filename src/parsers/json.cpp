/*
 * Builds cJSON trees through an owning handle and prints them. The factory functions pass cJSON's
 * raw result to the constructor, which turns a null into std::bad_alloc; add and append then move
 * a finished child into its parent, so deleting the root frees the whole tree.
 */
#include "parsers/json.h"

#include "parsers/text/strings.h"

#include <cJSON.h>

#include <new>
#include <tuple>

namespace skaldo {

Json::Json(cJSON* node) : node_(node)
{
    if (!node_)
        throw std::bad_alloc();
}

void Json::Deleter::operator()(cJSON* node) const
{
    cJSON_Delete(node);
}

Json Json::object()
{
    return Json(cJSON_CreateObject());
}

Json Json::array()
{
    return Json(cJSON_CreateArray());
}

Json Json::number(double value)
{
    return Json(cJSON_CreateNumber(value));
}

Json Json::string(std::string_view value)
{
    return Json(cJSON_CreateString(toUtf8(value).c_str()));
}

void Json::add(const char* key, Json value)
{
    // If this fails, `value` still owns its node and frees it as the exception leaves.
    if (!cJSON_AddItemToObject(node_.get(), key, value.node_.get()))
        throw std::bad_alloc();
    std::ignore = value.node_.release(); // The object owns it now.
}

void Json::append(Json element)
{
    cJSON_AddItemToArray(node_.get(), element.node_.release());
}

bool Json::isEmpty() const
{
    return node_->child == nullptr;
}

std::string Json::print() const
{
    // cJSON allocated this text, so cJSON_free must release it, even when the copy into the result
    // throws.
    const std::unique_ptr<char, decltype(&cJSON_free)> text(cJSON_Print(node_.get()), cJSON_free);
    if (!text)
        throw std::bad_alloc();
    return text.get();
}

} // namespace skaldo
