/*
 * Hands out the fixed kind table as a view of static data, valid for the program's whole run, and
 * enters the main window's classes in the registry.
 */
#include "manager/core/app/KindTemplates.h"

#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/session/WindowRegistry.h"

namespace {

// Kinds are unique but resources are not: 252 serves kinds 107 and 143, so look rows up by kind.
const SKindTemplate kTemplates[] = {
    {110, 131}, {253, 116}, {255, 108}, {252, 107},  {256, 109}, {254, 125}, {251, 104}, {695, 158},
    {301, 135}, {136, 112}, {137, 111}, {140, 110},  {194, 117}, {201, 126}, {343, 136}, {361, 122},
    {362, 120}, {641, 152}, {696, 159}, {2308, 153}, {366, 105}, {526, 161}, {382, 129}, {376, 101},
    {415, 138}, {377, 124}, {416, 102}, {410, 139},  {448, 141}, {482, 106}, {487, 142}, {375, 156},
    {518, 145}, {566, 146}, {633, 150}, {573, 162},  {252, 143}, {352, 137},
};

}  // namespace

std::span<const SKindTemplate> KindTemplates() { return kTemplates; }

void RegisterCoreWindows(CWindowRegistry& registry) {
  registry.AddKind(CMainFrame::kKind, RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CZevIdavView));
}
