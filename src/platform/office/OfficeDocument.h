#pragma once

// Private to the office layer: one document made from a template.

#include "platform/office/TemplateFile.h"
#include "UnoSupport.h"

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XComponent.hpp>

#include <memory>

namespace office {

// Owns a new, untitled document loaded from a template (as a template and
// hidden, so the template file is never opened for editing). The destructor
// closes the document unless it was shown to the user, who owns it then.
class OfficeDocument {
public:
    // Throws OfficeError when the file is missing or the office cannot load
    // it, UnusableTemplate when it gives no new document of the kind (the
    // office's document is closed then).
    OfficeDocument(const QString& templateFile, DocumentKind kind);
    ~OfficeDocument();
    OfficeDocument(const OfficeDocument&) = delete;
    OfficeDocument& operator=(const OfficeDocument&) = delete;

    const Reference<css::lang::XComponent>& component() const { return component_; }
    Reference<css::frame::XModel> model() const;
    // Shows the document's window (no-op without a display); the document is
    // the user's from then on.
    void show();
    bool shown() const { return shown_; }
    bool open() const { return component_.is(); }
    // The format the office's Save dialog proposes for the document.
    QString saveFormat() const;
    void close() noexcept;
    // Shared with objects that point into the document: false once closed.
    std::shared_ptr<const bool> openFlag() const { return open_; }

private:
    Reference<css::lang::XComponent> component_;
    bool shown_ = false;
    std::shared_ptr<bool> open_ = std::make_shared<bool>(true);
};

} // namespace office
