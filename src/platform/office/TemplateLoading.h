#pragma once

// Private to the office layer: how a template is loaded as a new document
// and what the office must have made of it.

#include "platform/office/TemplateFile.h"
#include "UnoSupport.h"

#include <com/sun/star/lang/XComponent.hpp>

namespace office {

// Before the office sees the file: throws OfficeError when it is missing and
// UnusableTemplate when it is empty or no regular file. (The office opens an
// empty file as itself, not as a template, and would save over it.)
void checkTemplateFile(const QString& file, DocumentKind kind);

// A hidden new document from the template; a plain-text template is read in
// its own encoding (textTemplateOptions).
css::uno::Sequence<css::beans::PropertyValue> templateLoadArguments(const QString& file);

// Throws UnusableTemplate unless the office made a new, untitled document of
// the kind, read by the format's own import (not shown as plain text, unless
// the template is a text file). The caller closes a rejected document.
void checkLoadedTemplate(const Reference<css::lang::XComponent>& document, const QString& file, DocumentKind kind);

DocumentKind documentKind(const Reference<css::lang::XComponent>& document);

// The format the office's Save dialog proposes for the document: its
// module's default filter (an untitled document has no format of its own).
QString proposedSaveFormat(const Reference<css::lang::XComponent>& document);

} // namespace office
