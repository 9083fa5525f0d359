#include "platform/sheet/calc/FunctionTable.h"

#include "platform/sheet/calc/functions/Families.h"
#include "platform/sheet/formula/FormulaError.h"

#include <QHash>
#include <QString>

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

} // namespace

std::span<const FunctionSpec> functionCatalogue()
{
    return catalogue().specs;
}

int findFunction(const QString& name)
{
    const auto& byName = catalogue().byName;
    // Names from files and the parser come in upper case already.
    const auto it = byName.constFind(name);
    return it != byName.cend() ? *it : byName.value(name.toUpper(), -1);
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
    const std::span<const FunctionSpec> functions = functionCatalogue();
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
            pending.push_back(&child);
    }
}

} // namespace sheet::calc
