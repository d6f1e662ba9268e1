// Whether a plot the tests drew is well-formed XML, which a browser needs to draw
// it whole; the parser's complaint when it is not.
#pragma once
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <string>

inline ::testing::AssertionResult WellFormedXml(const std::string& text) {
    xmlDoc* document = xmlReadMemory(text.data(), static_cast<int>(text.size()), "plot.svg", nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (document != nullptr) {
        xmlFreeDoc(document);
        return ::testing::AssertionSuccess();
    }
    const xmlError* error = xmlGetLastError();
    return ::testing::AssertionFailure() << "not well-formed XML: " << (error != nullptr ? error->message : "no document");
}
