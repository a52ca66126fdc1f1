/*
 * Turns a parameter tree into an XML preset on disk, and a file on disk back into values looked up
 * by parameter id. Saving runs makeLegalName, fileForName, createDocument and writeDocument in
 * that order, each taking what the one before produced. Loading runs read, which fetches a bounded
 * block of bytes through readBounded and hands it to parse. The resulting object owns the XML, and
 * getValue searches it on each call. Failures come back as an empty name, an empty File, false or
 * null, so callers test each result before going on.
 */
#include "presets/PresetFile.h"

#include "plugin/NumberText.h"
#include "plugin/Parameters.h"
#include "plugin/UntrustedXml.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <cstdlib>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace velmora
{

namespace
{
    // Longest file name (in bytes) that the usual file systems accept.
    constexpr int maxFileNameBytes = 255;

    // Covers the ranges below space and from 0x7f to 0x9f: 0x85 counts as a control character,
    // 0xa0 does not.
    bool isControlCharacter (juce::juce_wchar c) noexcept
    {
        return c < 0x20 || (c >= 0x7f && c <= 0x9f);
    }

   #if ! JUCE_WINDOWS
    // The real path of file when it lies directly in folder and resolves to a
    // place inside the folder; empty otherwise.
    std::string resolveInsideFolder (const juce::File& file, const juce::File& folder)
    {
        // This compares the paths as written. The check on the real paths below is a second one,
        // because a link that lies in the folder can still point elsewhere.
        if (file.getParentDirectory() != folder)
            return {};

        char* realFolder = ::realpath (folder.getFullPathName().toRawUTF8(), nullptr);
        char* realFile = ::realpath (file.getFullPathName().toRawUTF8(), nullptr);
        std::string result;

        if (realFolder != nullptr && realFile != nullptr)
        {
            std::string prefix (realFolder);

            // The closing slash keeps a sibling with a longer name from matching: for the folder
            // /a/Presets, the path /a/Presets2/x does not begin with /a/Presets/. The root folder
            // already ends in a slash and gets no second one.
            if (prefix.empty() || prefix.back() != '/')
                prefix += '/';

            const std::string candidate (realFile);

            if (candidate.size() > prefix.size() && candidate.compare (0, prefix.size(), prefix) == 0)
                result = candidate;
        }

        // realpath allocates its results with malloc, so they are released here on success and
        // failure alike; free accepts null.
        std::free (realFolder);
        std::free (realFile);
        return result;
    }

    // Opens a resolved path for reading without following a link that may have
    // appeared since, and without blocking on a FIFO; -1 unless it is a regular
    // file no larger than the limit.
    int openRegularFile (const std::string& realPath, juce::int64 sizeLimit)
    {
        const int fd = ::open (realPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);

        if (fd < 0)
            return -1;

        struct stat info {};

        // The checks use the open descriptor, not the path, so they describe the very file that is
        // read afterwards.
        if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode) || (juce::int64) info.st_size > sizeLimit)
        {
            ::close (fd);
            return -1;
        }

        return fd;
    }
   #endif

    // Fills data with the whole file, or returns false when it fails the folder checks, cannot be
    // read or exceeds the limit. After false the contents of data mean nothing. An empty file
    // passes here and is refused by parse.
    bool readBounded (const juce::File& file, const juce::File& folder, juce::MemoryBlock& data)
    {
        const auto limit = PresetFile::maxFileBytes;

       #if JUCE_WINDOWS
        if (! PresetFile::isReadableInFolder (file, folder) || file.getSize() > limit)
            return false;

        juce::FileInputStream in (file);

        if (in.failedToOpen())
            return false;

        data.setSize (0);
        juce::MemoryOutputStream out (data, false);
        // Asking for one byte more than the limit makes an oversized file visible: 1048577 bytes
        // arrive instead of 1048576, and the comparison below fails. The flush trims the block to
        // the bytes written, so it has to come before that comparison.
        out.writeFromInputStream (in, limit + 1);
        out.flush();
        return (juce::int64) data.getSize() <= limit;
       #else
        const auto realPath = resolveInsideFolder (file, folder);

        if (realPath.empty())
            return false;

        const int fd = openRegularFile (realPath, limit);

        if (fd < 0)
            return false;

        // One byte beyond the limit tells a file that grew after the check.
        data.setSize ((size_t) limit + 1, false);
        size_t total = 0;
        bool ok = true;

        // One read may deliver fewer bytes than asked for, so the loop goes on until end of file
        // (0), an error or a full buffer. A call interrupted by a signal is simply repeated.
        while (total < data.getSize())
        {
            const auto got = ::read (fd, static_cast<char*> (data.getData()) + total, data.getSize() - total);

            if (got == 0)
                break;

            if (got < 0)
            {
                if (errno == EINTR)
                    continue;

                ok = false;
                break;
            }

            total += (size_t) got;
        }

        ::close (fd);

        if (! ok || (juce::int64) total > limit)
            return false;

        // Cuts the buffer from limit + 1 down to the bytes that were read, since parse takes the
        // block's size as the text length.
        data.setSize (total);
        return true;
       #endif
    }

    // A stem that names exactly one file directly inside a folder.
    bool isSafeFileStem (const juce::String& stem)
    {
        if (stem.trim().isEmpty() || stem.trim().containsOnly (".") || stem.startsWithChar ('~'))
            return false;

        // The limit counts UTF-8 bytes, not characters. The extension takes 14 of the 255, so a
        // stem may have up to 241 bytes.
        if (stem.containsAnyOf ("/\\") || (int) stem.getNumBytesAsUTF8() + (int) std::strlen (PresetFile::fileExtension) > maxFileNameBytes)
            return false;

        for (auto p = stem.getCharPointer(); ! p.isEmpty();)
            if (isControlCharacter (p.getAndAdvance()))
                return false;

        return true;
    }

    bool renameOver (const juce::File& source, const juce::File& target)
    {
       #if JUCE_WINDOWS
        return source.replaceFileIn (target);
       #else
        // rename() replaces the target atomically: readers see the old or the
        // new file, never a half-written one.
        return std::rename (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
       #endif
    }
}

// Cleans the name step by step, then has isSafeFileStem judge the result, so a name returned from
// here also passes the same test in fileForName.
juce::String PresetFile::makeLegalName (const juce::String& typedName)
{
    const auto trimmed = typedName.trim();
    juce::String withoutControls;

    for (auto p = trimmed.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (! isControlCharacter (c))
            withoutControls += juce::String::charToString (c);
    }

    // A leading '~' would make the name read as a home folder path.
    auto legal = juce::File::createLegalFileName (withoutControls.trim());

    // Each pass drops one '~' and the spaces after it, so "~ ~x" becomes "~x" and then "x".
    while (legal.startsWithChar ('~'))
        legal = legal.substring (1).trimStart();

    const auto extensionBytes = (int) std::strlen (fileExtension);

    // Whole characters are dropped until the byte count fits, so no UTF-8 sequence is split. With
    // 3-byte characters 80 remain: 240 + 14 = 254 bytes, while 81 would need 257.
    while (legal.isNotEmpty() && (int) legal.getNumBytesAsUTF8() + extensionBytes > maxFileNameBytes)
        legal = legal.dropLastCharacters (1);

    // Nothing left, or only "." / ".." (or more dots): no preset name.
    return isSafeFileStem (legal) ? legal : juce::String();
}

juce::File PresetFile::fileForName (const juce::File& folder, const juce::String& legalName)
{
    if (! isSafeFileStem (legalName))
        return {};

    const auto file = folder.getChildFile (legalName + fileExtension);
    // getChildFile interprets its argument as a path, so the result is compared with the folder
    // once more after the stem test.
    return file.getParentDirectory() == folder ? file : juce::File();
}

bool PresetFile::hasPresetFileName (const juce::File& file)
{
    const auto name = file.getFileName();
    const auto extensionLength = (int) std::strlen (fileExtension);
    // The length test refuses a file called just ".velmorapreset", which would give a preset
    // without a name.
    return name.length() > extensionLength && name.endsWithIgnoreCase (fileExtension);
}

// Serves as the filter for listing files. On POSIX systems read does not rely on an earlier
// answer: readBounded resolves the path again and checks the opened file, as the folder may have
// changed in between.
bool PresetFile::isReadableInFolder (const juce::File& file, const juce::File& folder)
{
   #if JUCE_WINDOWS
    if (file.getParentDirectory() != folder || ! file.existsAsFile())
        return false;

    return ! file.isSymbolicLink() || file.getLinkedTarget().isAChildOf (folder);
   #else
    const auto realPath = resolveInsideFolder (file, folder);

    if (realPath.empty())
        return false;

    struct stat info {};
    return ::stat (realPath.c_str(), &info) == 0 && S_ISREG (info.st_mode);
   #endif
}

std::unique_ptr<juce::XmlElement> PresetFile::createDocument (const juce::ValueTree& parameterState,
                                                              const juce::String& legalName)
{
    // Works on a deep copy, so removing children and setting the name leave the caller's tree as
    // it was.
    auto tree = parameterState.createCopy();

    // Runs from the last child to the first: removing child 5 shifts those after it, which have
    // been visited, and not children 0 to 4, which are still to come.
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (params::isMonitorParam (tree.getChild (i).getProperty ("id").toString()))
            tree.removeChild (i, nullptr);

    tree.setProperty ("preset_name", legalName, nullptr);

    auto root = std::make_unique<juce::XmlElement> ("VelmoraPreset");
    // These attributes describe the file but are not consulted by parse, which looks at tag names.
    // The preset list takes its names from the file names.
    root->setAttribute ("name", legalName);
    root->setAttribute ("bank", "User");
    root->setAttribute ("version", 1);

    if (auto xml = tree.createXml())
        root->addChildElement (xml.release());

    return root;
}

bool PresetFile::writeDocument (const juce::XmlElement& document, const juce::File& target)
{
    const auto folder = target.getParentDirectory();

    // An empty target is what fileForName returns for a refused name, so that result ends here
    // without touching the disk.
    if (target == juce::File() || ! folder.isDirectory())
        return false;

    // The temporary name does not end in the preset extension, so a scan never
    // lists it, even when a crash leaves it behind.
    juce::File temp;

    // FileOutputStream appends to a file that already exists, so the name must be unused. After
    // eight taken names the save gives up.
    for (int attempt = 0; attempt < 8 && temp == juce::File(); ++attempt)
    {
        const auto candidate = folder.getChildFile (".velmora-save-"
                                                    + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64())
                                                    + ".tmp");
        if (! candidate.exists())
            temp = candidate;
    }

    if (temp == juce::File())
        return false;

    bool written = false;

    {
        juce::FileOutputStream out (temp);

        if (out.openedOk())
        {
            document.writeTo (out);
            out.flush();
            written = out.getStatus().wasOk();
        }
    }

    if (written && renameOver (temp, target))
        return true;

    // Reached when writing or renaming failed. Removes the partial temporary file; the target has
    // not been replaced.
    temp.deleteFile();
    return false;
}

std::unique_ptr<PresetFile> PresetFile::read (const juce::File& file, const juce::File& folder)
{
    juce::MemoryBlock data;

    if (! readBounded (file, folder, data))
        return nullptr;

    return parse (data.getData(), data.getSize());
}

std::unique_ptr<PresetFile> PresetFile::parse (const void* data, size_t numBytes)
{
    // Two bytes are the least the byte order mark tests below need. The upper bound also keeps the
    // casts of the length to int within range.
    if (data == nullptr || numBytes < 2 || (juce::int64) numBytes > maxFileBytes)
        return nullptr;

    const auto* bytes = static_cast<const char*> (data);
    juce::String text;

    if (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (bytes)
        || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (bytes))
    {
        text = juce::String::createStringFromData (data, (int) numBytes);
    }
    else
    {
        const size_t start = (numBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes)) ? 3 : 0;
        const auto* begin = bytes + start;
        const auto length = numBytes - start;

        // A zero byte would end the validity check and the string early, leaving the rest of the
        // data unseen, so it is searched for first. A file holding nothing but a byte order mark
        // has length 0 and is refused too.
        if (length == 0 || std::memchr (begin, 0, length) != nullptr
            || ! juce::CharPointer_UTF8::isValidString (begin, (int) length))
            return nullptr;

        text = juce::String (juce::CharPointer_UTF8 (begin), juce::CharPointer_UTF8 (begin + length));
    }

    // The parser recurses per element level and mishandles some constructs a
    // preset never needs: the text must pass the guards of parseUntrustedXml.
    auto root = velmora::xml::parseUntrustedXml (text.toRawUTF8(), text.getNumBytesAsUTF8());

    if (root == nullptr || ! root->getTagName().equalsIgnoreCase ("VelmoraPreset"))
        return nullptr;

    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("PARAMS"))
            return std::unique_ptr<PresetFile> (new PresetFile (std::move (root), *child));

    return nullptr;
}

// parameterElement must belong to the tree under root: params is a plain pointer into what
// document owns and is valid as long as document is.
PresetFile::PresetFile (std::unique_ptr<juce::XmlElement> root, const juce::XmlElement& parameterElement)
    : document (std::move (root)), params (&parameterElement)
{
}

// Tag names match in any letter case, but the id must match exactly. On false, value is left
// untouched, and the preset manager then uses the parameter's default.
bool PresetFile::getValue (const juce::String& paramId, float& value) const
{
    for (auto* child : params->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("PARAM")
            || child->getStringAttribute ("id") != paramId
            || ! child->hasAttribute ("value"))
            continue;

        const auto text = child->getStringAttribute ("value");
        const double number = readDecimal (text);

        // Beyond the float range the conversion would be undefined; such a
        // value is treated like a non-finite one.
        if (! std::isfinite (number) || std::abs (number) > (double) FLT_MAX)
            return false;

        value = (float) number;
        return true;
    }

    return false;
}

} // namespace velmora
