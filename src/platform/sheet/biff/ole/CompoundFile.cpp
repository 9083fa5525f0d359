/*
 * Loads an OLE2 compound file into a flat list of entries and writes such a list back, both
 * through libgsf. Reading walks the directory depth-first and appends each storage before its
 * contents, so a parent always comes before its children. Writing depends on that order: it keeps
 * a stack of open storages and closes those that a new entry no longer lies under. stream,
 * setStream and remove edit the list between the two steps, and initGsf runs before every use of
 * libgsf.
 */
#include "platform/sheet/biff/ole/CompoundFile.h"

#include "platform/sheet/biff/BiffError.h"

#include <QFile>
#include <QSaveFile>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <mutex>

namespace sheet::biff {
namespace {

void ignoreLog(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

void initGsf() {
    static std::once_flag once;
    // call_once makes the library setup and the log handlers happen once, even when several
    // threads read or write.
    std::call_once(once, [] {
        gsf_init();
        // A damaged container makes libgsf warn on the terminal; the reader
        // reports the damage itself, as an error.
        const auto levels = GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO);
        for (const char* domain : {"libgsf:msole", "libgsf"}) g_log_set_handler(domain, levels, ignoreLog, nullptr);
    });
}

// Owns one GObject reference.
template <typename T>
struct GRef {
    T* p = nullptr;
    explicit GRef(T* ptr) : p(ptr) {}
    GRef(const GRef&) = delete;
    GRef& operator=(const GRef&) = delete;
    ~GRef() {
        if (p) g_object_unref(p);
    }
};

QString takeMessage(GError* err) {
    QString text = err ? QString::fromUtf8(err->message) : QStringLiteral("unknown error");
    if (err) g_error_free(err);
    return text;
}

// Reads a stream in parts of a few sectors: libgsf copies a part whose
// sectors follow each other in the file at once, and a whole stream sector
// by sector as soon as one of them lies elsewhere.
bool readAll(GsfInput* input, QByteArray& data) {
    constexpr qsizetype kPart = 16 * 512;
    guint8* out = reinterpret_cast<guint8*>(data.data());
    // kPart is 16 sectors of 512 bytes, 8192 bytes; a 20000-byte stream is read as 8192, 8192 and
    // 3616 bytes, and any failed part fails the whole read.
    for (qsizetype at = 0; at < data.size(); at += kPart)
        if (!gsf_input_read(input, size_t(std::min(kPart, data.size() - at)), out + at)) return false;
    return true;
}

// A hostile directory could nest storages without end.
constexpr int kMaxDepth = 32;

// `limit`: no stream can be longer than the container holding it.
void readStorage(GsfInfile* storage, const QString& prefix, int depth, qsizetype limit, std::vector<CompoundFile::Entry>& out) {
    // Depth 0 is the root; a call at depth 33 throws before listing anything, so storages nested
    // more than 32 levels below the root fail the whole read.
    if (depth > kMaxDepth) throw BiffError::damaged(QStringLiteral("the container's storages nest too deep"));
    const int count = gsf_infile_num_children(storage);
    for (int i = 0; i < count; ++i) {
        GRef<GsfInput> child(gsf_infile_child_by_index(storage, i));
        if (!child.p) throw BiffError::damaged(QStringLiteral("an entry of the container cannot be opened"));
        const char* rawName = gsf_infile_name_by_index(storage, i);
        CompoundFile::Entry e;
        e.path = prefix + QString::fromUtf8(rawName ? rawName : "");
        // A child counts as a storage when it is an infile with a child count of zero or more; a
        // stream gets -1.
        const int sub = GSF_IS_INFILE(child.p) ? gsf_infile_num_children(GSF_INFILE(child.p)) : -1;
        if (sub >= 0) {
            e.storage = true;
            guint8 id[16];
            if (GSF_IS_INFILE_MSOLE(child.p) && gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(child.p), id))
                e.classId = QByteArray(reinterpret_cast<const char*>(id), 16);
            const QString path = e.path;
            // The storage goes into `out` before its children, which toBytes needs so that it can
            // open the storage before writing them.
            out.push_back(std::move(e));
            readStorage(GSF_INFILE(child.p), path + QLatin1Char('/'), depth + 1, limit, out);
            continue;
        }
        const gsf_off_t size = gsf_input_size(child.p);
        // limit is the whole file's size, so a directory that claims a longer stream fails before
        // any allocation.
        if (size < 0 || size > limit)
            throw BiffError::damaged(QStringLiteral("stream \"%1\" has an impossible size").arg(e.path));
        e.data.resize(qsizetype(size));
        if (!readAll(child.p, e.data))
            throw BiffError::damaged(QStringLiteral("stream \"%1\" cannot be read").arg(e.path));
        out.push_back(std::move(e));
    }
}

QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

} // namespace

CompoundFile CompoundFile::fromBytes(const QByteArray& bytes) {
    initGsf();
    static const QByteArray kMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (!bytes.startsWith(kMagic))
        throw BiffError(BiffError::Kind::NotExcel97,
                        QStringLiteral("The file is not an Excel 97 workbook (it is no OLE2 compound file)."));
    // FALSE leaves the buffer owned by `bytes`, which outlives `input` here.
    GRef<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.constData()), bytes.size(), FALSE));
    GError* err = nullptr;
    GRef<GsfInfile> ole(gsf_infile_msole_new(input.p, &err));
    if (!ole.p)
        throw BiffError::damaged(QStringLiteral("its container cannot be read (%1)").arg(takeMessage(err)));
    CompoundFile file;
    guint8 id[16];
    if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(ole.p), id))
        file.rootClassId_ = QByteArray(reinterpret_cast<const char*>(id), 16);
    // Entries in the root get bare names as paths; deeper entries get "storage/name".
    readStorage(ole.p, QString(), 0, bytes.size(), file.entries_);
    return file;
}

CompoundFile CompoundFile::readFile(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw BiffError(BiffError::Kind::Io, QStringLiteral("Cannot open \"%1\": %2").arg(fileName, f.errorString()));
    return fromBytes(f.readAll());
}

QByteArray CompoundFile::toBytes() const {
    initGsf();
    GRef<GsfOutput> sink(gsf_output_memory_new());
    {
        GRef<GsfOutfile> root(gsf_outfile_msole_new(sink.p));
        if (rootClassId_.size() == 16)
            gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(root.p), reinterpret_cast<const guint8*>(rootClassId_.constData()));
        // Open storages by path; a child closes before its parent, so close in reverse order of opening.
        std::vector<std::pair<QString, GsfOutfile*>> open{{QString(), root.p}};
        auto storageFor = [&](const QString& path) -> GsfOutfile* {
            for (auto it = open.rbegin(); it != open.rend(); ++it)
                if (it->first == path) return it->second;
            throw BiffError(BiffError::Kind::Io, QStringLiteral("Storage \"%1\" is written before its parent").arg(path));
        };
        auto closeUpTo = [&](const QString& parent) {
            // Close the storages that are not ancestors of `parent`.
            while (open.size() > 1) {
                // The root is never popped, since the loop stops at one entry. Example: after "A",
                // "A/B" and "A/B/s", the entry "C" has parent "", so "A/B" and then "A" are closed
                // before "C" is written.
                const QString& top = open.back().first;
                // The slash test keeps storage "A" from counting as an ancestor of "AB".
                if (parent == top || parent.startsWith(top + QLatin1Char('/'))) break;
                gsf_output_close(GSF_OUTPUT(open.back().second));
                g_object_unref(open.back().second);
                open.pop_back();
            }
        };
        for (const Entry& e : entries_) {
            const QString parent = parentOf(e.path);
            closeUpTo(parent);
            // Throws when the parent storage is not open, that is, when an entry comes before its
            // storage or after that storage has been closed.
            GsfOutfile* dir = storageFor(parent);
            const QByteArray name = e.path.mid(parent.isEmpty() ? 0 : parent.size() + 1).toUtf8();
            GsfOutput* out = gsf_outfile_new_child(dir, name.constData(), e.storage);
            if (e.storage) {
                if (e.classId.size() == 16)
                    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(out), reinterpret_cast<const guint8*>(e.classId.constData()));
                open.emplace_back(e.path, GSF_OUTFILE(out));
                continue;
            }
            gsf_output_write(out, size_t(e.data.size()), reinterpret_cast<const guint8*>(e.data.constData()));
            // A stream is complete once it is written, so it is closed and its reference dropped
            // at once.
            gsf_output_close(out);
            g_object_unref(out);
        }
        // Closing the remaining storages first and the root last finishes the container in the
        // memory sink.
        closeUpTo(QString());
        gsf_output_close(GSF_OUTPUT(root.p));
    }
    GsfOutputMemory* mem = GSF_OUTPUT_MEMORY(sink.p);
    const gsf_off_t size = gsf_output_size(sink.p);
    // The QByteArray constructor copies the bytes, so the result stays valid after sink's
    // reference is dropped.
    return QByteArray(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(mem)), qsizetype(size));
}

void CompoundFile::writeFile(const QString& fileName) const {
    const QByteArray bytes = toBytes();
    QSaveFile f(fileName);
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw BiffError(BiffError::Kind::Io, QStringLiteral("Cannot write \"%1\": %2").arg(fileName, f.errorString()));
}

const QByteArray* CompoundFile::stream(const QString& path) const {
    // Only streams match; with duplicate paths the first one wins.
    for (const Entry& e : entries_)
        if (!e.storage && e.path == path) return &e.data;
    return nullptr;
}

void CompoundFile::setStream(const QString& path, const QByteArray& data) {
    for (Entry& e : entries_)
        if (!e.storage && e.path == path) {
            e.data = data;
            return;
        }
    // Add the missing storages of the path first.
    QString parent = parentOf(path);
    QStringList missing;
    while (!parent.isEmpty()) {
        bool found = false;
        // Walks up from the nearest parent until an existing storage is found, prepending each
        // missing one so that they are added outermost first. For "A/B/s" with no storages,
        // missing becomes "A", "A/B".
        for (const Entry& e : entries_) found = found || (e.storage && e.path == parent);
        if (found) break;
        missing.prepend(parent);
        parent = parentOf(parent);
    }
    for (const QString& s : missing) entries_.push_back(Entry{s, true, {}, {}});
    entries_.push_back(Entry{path, false, data, {}});
}

void CompoundFile::remove(const QString& path) {
    // Also removes everything beneath a storage; the slash keeps "Ab" from matching when "A" is
    // removed.
    std::erase_if(entries_, [&](const Entry& e) { return e.path == path || e.path.startsWith(path + QLatin1Char('/')); });
}

} // namespace sheet::biff
