/*
 * Turns XML text into a parsed document whose shape readers can rely on, or logs an error and
 * returns nothing. The text is either read through Resources by openRecords or handed over by the
 * caller, and both ways end in ContentDocument::parse. There the checks run in order: well-formed,
 * not nested too deep, root element last. The raw text is kept beside the tree because error
 * positions are worked out by mapping a node's offset back into it.
 */
#include "engine/content/ContentDocument.hpp"

#include <spdlog/fmt/fmt.h>

#include "engine/content/Resources.hpp"
#include "engine/core/Log.hpp"

namespace eng {

namespace {

// Comments and processing instructions are kept so that one after the root is seen, as the rule says.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;

const char* describe(pugi::xml_node_type type) {
    switch (type) {
        case pugi::node_comment: return "a comment";
        case pugi::node_pi: return "a processing instruction";
        case pugi::node_declaration: return "a declaration";
        case pugi::node_doctype: return "a document type declaration";
        case pugi::node_pcdata:
        case pugi::node_cdata: return "text";
        default: return "not an element";
    }
}

// The first node nested deeper than `limit` below the document, walked without recursion.
pugi::xml_node tooDeep(const pugi::xml_document& document, int limit) {
    // Top-level nodes are at depth 1 and nodes of every kind count, so text directly inside an
    // element at depth 64 is at depth 65. The walk goes down first, then across, and depth must
    // change with each step down or up.
    pugi::xml_node node = document.first_child();
    int depth = 1;
    while (node) {
        if (depth > limit) return node;
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // Climbing from the last top-level node reaches the document itself, which has neither
        // sibling nor parent, so node becomes null and the walk ends.
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node) node = node.next_sibling();
        if (depth <= 0) break;
    }
    return {};
}

}  // namespace

ContentDocument::ContentDocument(std::string source, std::string text)
    : source_(std::move(source)), text_(std::move(text)), document_(std::make_unique<pugi::xml_document>()) {}

std::optional<ContentDocument> ContentDocument::parse(std::string source, std::string text) {
    ContentDocument doc(std::move(source), std::move(text));
    // A buffer with its length, not a C string: an embedded NUL must not end the document silently.
    pugi::xml_parse_result result =
        doc.document_->load_buffer(doc.text_.data(), doc.text_.size(), kParseFlags, pugi::encoding_utf8);
    if (!result) {
        // A negative offset would turn into a huge number when cast and be reported as the end of
        // the text, so it counts as 0.
        TextPosition at = textPosition(doc.text_, result.offset < 0 ? 0 : std::size_t(result.offset));
        logError("{}:{}:{}: not well-formed XML: {}", doc.source_, at.line, at.column, result.description());
        return std::nullopt;
    }
    if (pugi::xml_node deep = tooDeep(*doc.document_, kMaxDepth)) {
        logError("{}: elements nest deeper than {} levels", doc.locate(deep), kMaxDepth);
        return std::nullopt;
    }
    // Not null here: pugixml already fails a text that has no element at its top level.
    pugi::xml_node last = doc.document_->last_child();
    if (last.type() != pugi::node_element) {
        logError("{}: the document must end with its root element, but its last node is {}", doc.locate(last),
                 describe(last.type()));
        return std::nullopt;
    }
    return doc;
}

TextPosition ContentDocument::positionOf(const pugi::xml_node& node) const {
    std::ptrdiff_t offset = node.offset_debug();
    if (offset < 0) return {};
    // pugixml reports where the name or the value begins; point at the markup's '<' instead.
    auto start = std::size_t(offset);
    // Plain text has no '<' of its own, so searching back from it would land on the tag before it.
    // For an element whose name begins at offset 6, the search finds its '<' at 5.
    if (node.type() != pugi::node_pcdata && node.type() != pugi::node_document) {
        std::size_t open = text_.rfind('<', start);
        if (open != std::string::npos) start = open;
    }
    return textPosition(text_, start);
}

std::string ContentDocument::locate(const pugi::xml_node& node) const {
    TextPosition at = positionOf(node);
    return fmt::format("{}:{}:{}", source_, at.line, at.column);
}

std::optional<ContentDocument> openRecords(Application& app, std::string_view resourcePath) {
    Resources* resources = Resources::of(app);
    if (!resources) {
        logError("Content document {} can't be read: the game has no content directory", resourcePath);
        return std::nullopt;
    }
    auto file = resources->fileOf(resourcePath);
    if (!file) return std::nullopt;  // refused, already reported
    // loadText checks the path again, but it has just passed, so null here means a missing or
    // unreadable file. loadText does not log that, so it is reported here.
    auto text = resources->loadText(resourcePath);
    if (!text) {
        logError("Content document {} is missing: {} can't be read", resourcePath, file->string());
        return std::nullopt;
    }
    return ContentDocument::parse(file->string(), std::move(*text));
}

std::optional<ContentDocument> openRecordsFromText(std::string source, std::string text) {
    return ContentDocument::parse(std::move(source), std::move(text));
}

}  // namespace eng
