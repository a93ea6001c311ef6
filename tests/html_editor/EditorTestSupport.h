// An edited page for the editor's tests, and a recorder of message boxes.
#pragma once

#include <kxplat/CommonDialog.h>
#include <kxplat/HtmlEditing.h>

#include <memory>
#include <string>
#include <vector>

#include "DomDocument.h"

// Loads the page before attaching the document to it. Both members work on one engine, so a caret
// set through engine is the one that document calls act on.
struct EditedPage {
    explicit EditedPage(std::string_view html) : engine(std::make_shared<kx::html::EditDocument>())
    {
        engine->Load(html);
        document.Attach(engine, nullptr);
    }
    // The first element of the tag.
    CDomElement First(std::string_view tag, int index = 0) const
    {
        CDomCollection found;
        document.GetElementsByTagName(tag, &found);
        return GetCollectionItem(found, index);
    }
    // Looks only at direct children and gives null when none is text; the tag itself must occur in
    // the page.
    kx::html::Node* FirstText(std::string_view tag) const
    {
        for (const auto& child : First(tag).GetElement()->Children())
            if (child->Type() == kx::html::NodeType::Text)
                return child.get();
        return nullptr;
    }
    void CaretIn(std::string_view tag, size_t offset = 0) const
    {
        // Without direct text the caret goes to the start of the element and the offset is
        // ignored.
        kx::html::Node* text = FirstText(tag);
        if (text)
            engine->SetCaret(*text, offset);
        else
            engine->SetCaret(*First(tag).GetElement(), 0);
    }
    std::string BodyHtml() const { return First("BODY").GetInnerHtml(); }

    DomEngine engine;
    CDomDocument document;
};

// Records message boxes and answers them with OK.
struct MessageBoxes {
    struct Box {
        std::string text;
        std::string title;
    };
    MessageBoxes()
        : scope([this](KxCommonDialogRequest& request) {
              if (request.kind == KxCommonDialogKind::MessageBox)
                  shown.push_back({request.text, request.title});
              return IDOK;
          })
    {
    }
    // Declared before the scope, so the list exists before the hook can fill it and outlives the
    // hook. The hook holds this object's address, so the recorder must stay where it was built.
    std::vector<Box> shown;
    KxCommonDialogHookScope scope;
};
