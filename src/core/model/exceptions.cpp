/*
 * Fetches the cause's text at construction, so what() only returns it.
 */
#include "core/model/exceptions.h"

#include "core/base/message_boxes.h"

CFileException::CFileException(int cause, std::string file_name)
    : m_cause(cause), m_file_name(std::move(file_name)), m_text(get_file_exception_text(cause)) {}
