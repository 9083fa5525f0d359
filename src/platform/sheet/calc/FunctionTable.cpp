#include "platform/sheet/calc/FunctionTable.h"

#include "platform/sheet/calc/functions/Families.h"
#include "platform/sheet/formula/FormulaError.h"

#include <QHash>
#include <QString>

#include <array>
#include <vector>

namespace sheet::calc {

namespace {

struct Catalogue {
    std::vector<FunctionSpec> specs;
    QHash<QString, int> byName;

    Catalogue()
    {
        for (auto family : {aggregateFunctions(), conditionalFunctions(), logicalFunctions(), infoFunctions(),
                            mathFunctions(), lookupFunctions(), textFunctions(), dateFunctions()}) {
            for (const FunctionSpec& spec : family) {
                byName.insert(QString::fromUtf16(spec.name), static_cast<int>(specs.size()));
                specs.push_back(spec);
            }
        }
    }
};

const Catalogue& catalogue()
{
    static const Catalogue instance;
    return instance;
}

// Whether a kept name has the text of another.
bool sameText(const QString& kept, const QString& name)
{
    if (kept.size() != name.size())
        return false;
    // A buffer the kept copy owns cannot change while it holds it.
    if (kept.constData() == name.constData() && kept.data_ptr().isMutable())
        return true;
    return kept == name;
}

} // namespace

std::span<const FunctionSpec> functionCatalogue()
{
    return catalogue().specs;
}

int findFunction(const QString& name)
{
    // The names of a workbook's formulas mostly share a few texts: a small
    // table by text address answers them with one comparison, not a hash.
    struct Recent {
        QString name;
        int index = -1;
    };
    static thread_local std::array<Recent, 16> recent;
    Recent& r = recent[(reinterpret_cast<quintptr>(name.constData()) >> 4) % recent.size()];
    if (sameText(r.name, name))
        return r.index;
    const auto& byName = catalogue().byName;
    // Names from files and the parser come in upper case already.
    const auto it = byName.constFind(name);
    r.index = it != byName.cend() ? *it : byName.value(name.toUpper(), -1);
    // Kept in a buffer of its own: a name over raw characters may lose them.
    r.name = name.data_ptr().isMutable() ? name : QString(name.constData(), name.size());
    return r.index;
}

int findFunction(QStringView name)
{
    return findFunction(name.toString());
}

char parameterClass(const FunctionSpec& spec, int index)
{
    const std::size_t n = std::char_traits<char>::length(spec.params);
    if (n == 0)
        return 'V';
    return spec.params[std::min(static_cast<std::size_t>(index), n - 1)];
}

void checkArguments(const formula::Node& tree)
{
    // Iterative, so that a deep tree from a file cannot exhaust the stack.
    static thread_local std::vector<const formula::Node*> pending;  // kept between calls: no allocation per formula
    pending.assign(1, &tree);
    static const std::span<const FunctionSpec> functions = functionCatalogue();
    while (!pending.empty()) {
        const formula::Node* n = pending.back();
        pending.pop_back();
        if (n->kind == formula::NodeKind::Function) {
            const int index = findFunction(n->text);
            if (index >= 0) {
                const FunctionSpec& spec = functions[static_cast<std::size_t>(index)];
                const int count = static_cast<int>(n->children.size());
                if (count < spec.minArgs || count > spec.maxArgs) {
                    const QString range = spec.minArgs == spec.maxArgs
                        ? QString::number(spec.minArgs)
                        : QStringLiteral("%1 to %2").arg(spec.minArgs).arg(spec.maxArgs);
                    throw formula::FormulaError::at(
                        n->position, QStringLiteral("%1 takes %2 arguments, not %3").arg(n->text, range).arg(count));
                }
            }
        }
        for (const formula::Node& child : n->children)
            if (child.kind == formula::NodeKind::Function || !child.children.empty())  // leaves call nothing
                pending.push_back(&child);
    }
}

} // namespace sheet::calc
