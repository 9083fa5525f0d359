#pragma once

#include "platform/sheet/calc/Program.h"
#include "platform/sheet/model/Value.h"

namespace sheet::calc {

// One entry of the evaluator's stack: a value, a reference to cells, a list
// of references (a union), an array, or an omitted argument.
struct Operand {
    enum class Kind : std::uint8_t { Value, Ref, RefList, Array, Missing };

    Kind kind = Kind::Value;
    Value value; // Kind::Value
    Area area;   // Kind::Ref
    int index = -1; // Kind::RefList and Kind::Array: the evaluator's list or matrix

    static Operand of(Value v)
    {
        Operand o;
        o.value = std::move(v);
        return o;
    }
    static Operand number(double n) { return of(Value::fromNumber(n)); }
    static Operand error(ErrorCode e) { return of(Value::fromError(e)); }
    static Operand boolean(bool b) { return of(Value::fromBoolean(b)); }
    static Operand text(QString t) { return of(Value::fromText(std::move(t))); }
    static Operand ref(const Area& a)
    {
        Operand o;
        o.kind = Kind::Ref;
        o.area = a;
        return o;
    }
    static Operand missing()
    {
        Operand o;
        o.kind = Kind::Missing;
        return o;
    }

    bool isValue() const { return kind == Kind::Value; }
    bool isError() const { return kind == Kind::Value && value.isError(); }
    bool isReference() const { return kind == Kind::Ref || kind == Kind::RefList; }
};

} // namespace sheet::calc
