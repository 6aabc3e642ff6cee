#pragma once
#include <string>
#include <vector>

// Plain records whose fields are listed once, in declaration order, so that the
// table loader and the save writer can walk them by name:
//
//   #define QM_ITEM_DATA(F) F(int, Id) F(int, EquipSlot, -1)
//   QM_RECORD(ItemData, QM_ITEM_DATA)
//
// F(type, name[, initial value]). Extra members (constructors) may follow the
// field list as further macro arguments.

#define QM_RECORD_DECLARE_FIELD(type, name, ...) type name{__VA_ARGS__};
#define QM_RECORD_VISIT_FIELD(type, name, ...) visit(#name, self.name);

#define QM_RECORD(Name, FIELDS, ...)                                \
  struct Name {                                                     \
    FIELDS(QM_RECORD_DECLARE_FIELD)                                 \
    __VA_ARGS__                                                     \
    template <class Self, class Visitor>                            \
    static void VisitFields(Self& self, Visitor&& visit) {          \
      FIELDS(QM_RECORD_VISIT_FIELD)                                 \
    }                                                               \
  }

template <class T>
concept Record = requires(T& t) { T::VisitFields(t, [](const char*, auto&) {}); };

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
