#pragma once

#include <skaldo/error.h>

#include <asio/error.hpp>

#include <system_error>

namespace skaldo {

inline Error socketError(const std::error_code& code)
{
    const bool isErrno = code.category() == asio::error::get_system_category();
    return Error::withMessage(isErrno ? kPosixErrorDomain : kGeneralErrorDomain, code.value(), code.message());
}

} // namespace skaldo
