#pragma once
// A parsed content document and the one reading rule every content reader shares.
//
// The rule: after parsing, take the document's last top-level node, which must be the root element
// (nothing may follow it, not even a comment or a processing instruction), then that element's last
// child: the records container. Readers iterate the container's children and match element names
// exactly. So every content document is shaped as: optional declaration, one root element, and as the
// root's last child the container whose children are the records.
//
// A document that is missing, not well-formed, nested deeper than kMaxDepth elements, or whose last
// top-level node is not an element is a
// configuration fault: one error is logged, naming the document and the line and column, and the
// reader gets nothing (it stops).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "engine/content/TextPosition.hpp"
#include "engine/core/Application.hpp"

namespace eng {

class ContentDocument {
public:
    // Deeper nesting is refused: no document of the game comes near it, and readers that walk the
    // tree stay within any stack.
    static constexpr int kMaxDepth = 64;

    // Parses `text`. `source` names the document in error messages (its file, or its resource path).
    // Returns nullopt, after logging one error, when the text breaks the reading rule.
    static std::optional<ContentDocument> parse(std::string source, std::string text);

    const std::string& source() const { return source_; }
    const std::string& text() const { return text_; }
    const pugi::xml_document& document() const { return *document_; }
    // The root element: the document's last top-level node.
    pugi::xml_node root() const { return document_->last_child(); }
    // The root's last child; readers iterate its children. Null when the root is empty.
    pugi::xml_node records() const { return root().last_child(); }

    // Where a node of this document starts (its '<'), for error messages.
    TextPosition positionOf(const pugi::xml_node& node) const;
    // "<source>:<line>:<column>" of a node, the prefix of every error about it.
    std::string locate(const pugi::xml_node& node) const;

private:
    ContentDocument(std::string source, std::string text);

    std::string source_;
    std::string text_;
    std::unique_ptr<pugi::xml_document> document_;  // nodes handed out stay valid when this moves
};

// Reads the resource `resourcePath` of the run's content directory and applies the reading rule. A
// missing document is reported like a malformed one.
std::optional<ContentDocument> openRecords(Application& app, std::string_view resourcePath);

// The same rule over text the caller already holds; `source` names it in error messages.
std::optional<ContentDocument> openRecordsFromText(std::string source, std::string text);

}  // namespace eng
