#include "platform/shell/SystemErrorText.h"

#include <cerrno>
#include <cstring>

namespace shell {

namespace {

struct ProblemWords {
    FileProblem problem;
    const char* text;
    bool technicalHelps; // the technical text goes on a second line
};

const ProblemWords kProblemWords[] = {
    {FileProblem::Missing, "файл или папка не найдены", false},
    {FileProblem::AccessDenied, "нет доступа (недостаточно прав на файл или его папку)", false},
    {FileProblem::ReadOnly, "файл или диск доступен только для чтения", false},
    {FileProblem::NoSpace, "на диске нет свободного места", false},
    {FileProblem::Busy, "файл занят другой программой", false},
    {FileProblem::NotAFolder, "часть пути не является папкой", false},
    {FileProblem::IsAFolder, "это папка", false},
    {FileProblem::Link, "символическая ссылка", false},
    {FileProblem::NameTooLong, "слишком длинное имя", false},
    {FileProblem::NotADatabase, "файл не является базой данных или повреждён", false},
    {FileProblem::Damaged, "база данных повреждена", false},
    {FileProblem::DiskError, "ошибка чтения или записи на диске", false},
    {FileProblem::CannotOpen, "файл не открывается", true},
    {FileProblem::Other, "непредвиденная ошибка", true},
};

struct SystemCause {
    int code;
    FileProblem problem;
};

const SystemCause kSystemCauses[] = {
    {ENOENT, FileProblem::Missing},     {EACCES, FileProblem::AccessDenied}, {EPERM, FileProblem::AccessDenied},
    {EROFS, FileProblem::ReadOnly},     {ENOSPC, FileProblem::NoSpace},      {EDQUOT, FileProblem::NoSpace},
    {EBUSY, FileProblem::Busy},         {ETXTBSY, FileProblem::Busy},        {ENOTDIR, FileProblem::NotAFolder},
    {EISDIR, FileProblem::IsAFolder},   {ELOOP, FileProblem::Link},          {ENAMETOOLONG, FileProblem::NameTooLong},
    {EIO, FileProblem::DiskError},
};

} // namespace

FileProblem problemOfSystemError(int code)
{
    for (const SystemCause& cause : kSystemCauses) {
        if (cause.code == code)
            return cause.problem;
    }
    return FileProblem::Other;
}

QString problemText(FileProblem problem, const QString& technical)
{
    for (const ProblemWords& row : kProblemWords) {
        if (row.problem != problem)
            continue;
        const QString text = QString::fromUtf8(row.text);
        return row.technicalHelps && !technical.isEmpty() ? text + u'\n' + technical : text;
    }
    return technical;
}

QString systemErrorText(int code)
{
    return problemText(problemOfSystemError(code), QString::fromLocal8Bit(std::strerror(code)));
}

} // namespace shell
