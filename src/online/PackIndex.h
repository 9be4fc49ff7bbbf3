#pragma once

// The pack index: the information service's list of the lesson packs that can
// be downloaded. Three levels below its root, each taken in document order
// and none interpreted by its tag name:
//
//   <anyRoot>
//     <pack name displayName description version minimumTonequillVersion language ...>
//       <group dir path ...>
//         <item name url urlSep size sizeSep makeDir fileExtension copyTo sha256/>
//
// Sizes are decimal megabytes in single precision, as the download list has
// always counted them: a job is 1.04 times its item, a pack 1.04 times the sum
// of its items, and sizes shown are truncated to tenths. A size that is not a
// number reads as 0. The optional "sha256" of an item is the hexadecimal
// digest of its archive, which the downloader checks when it is present.
//
// Pure functions; any thread.

#include <memory>
#include <juce_core/juce_core.h>
#include "InstallPlaces.h"

namespace tonequill
{

/** The margin every job and pack size carries. */
constexpr float kDownloadSizeMargin = 1.04f;

/** The parsed index, or null when the reply is not an XML document ("error",
    an empty reply) or is an HTML page (an error page): then there is no list. */
std::unique_ptr<juce::XmlElement> parsePackIndex (const juce::String& reply);

/** `sizeSep` when the item has that attribute, else `size`; 0 for a text that
    is not a plain decimal number, and for a negative or non-finite one. */
float getItemSize (const juce::XmlElement& item);

/** `urlSep` when the item has that attribute, else `url`. */
juce::String getItemUrl (const juce::XmlElement& item);

/** The whole number of tenths in x, divided by 10 (the fraction is dropped). */
float truncateToTenths (float megabytes);

/** 1.04 times the sum of every item's size, truncated to tenths. */
float getPackMegabytes (const juce::XmlElement& pack);

/** The sum of the `size` of every "installItem" of a record entry, truncated
    to tenths; 0 without an entry. */
float getInstalledMegabytes (const juce::XmlElement* recordEntry);

/** An attribute's text as a decimal number; 0 when it is not one. */
float readMegabytes (const juce::String& text);

//==============================================================================
/** One item to fetch and install. */
struct DownloadJob
{
    juce::String name, url, dir, path, makeDir, copyTo, fileExtension, sha256;
    float sizeMegabytes = 0.0f;   // item size times 1.04
    bool alreadyInstalled = false;

    /** The job of an item of an index group. */
    static DownloadJob of (const juce::XmlElement& group, const juce::XmlElement& item);

    ItemAddress getAddress() const;
};

} // namespace tonequill
