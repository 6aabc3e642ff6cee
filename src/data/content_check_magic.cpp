#include <string>
#include <vector>

#include "data/content_check.h"

namespace {

struct MagicProblems {
  std::vector<std::string> lines;
  void Add(const char* table, size_t row, const char* column, const std::string& what) {
    lines.push_back(std::string(table) + " row " + std::to_string(row) + " column " + column + ": " + what);
  }
  // Times that count down or step a routine: 0 or less would end at once or tick every frame.
  template <class Row>
  void Positive(const char* table, const std::vector<Row>& rows, const char* column, float Row::*field) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (!(rows[i].*field > 0)) Add(table, i, column, "must be above 0");
  }
};

}  // namespace

std::vector<std::string> CheckMagicContent(const MasterTables& t) {
  MagicProblems p;
  using DotRow = MagicDotDamageCircleEntity;
  using MultiRow = MagicMultiDamageCircleEntity;
  using WaveRow = MagicWaveDotDamageCircleEntity;
  using MeteorRow = MagicMultiFireballEntity;
  p.Positive("MagicDotDamageCircles", t.MagicDotDamageCircles.Entities, "Duration", &DotRow::Duration);
  p.Positive("MagicDotDamageCircles", t.MagicDotDamageCircles.Entities, "DotInterval", &DotRow::DotInterval);
  p.Positive("MagicMultiDamageCircles", t.MagicMultiDamageCircles.Entities, "Duration", &MultiRow::Duration);
  p.Positive("MagicMultiDamageCircles", t.MagicMultiDamageCircles.Entities, "DamageInterval",
             &MultiRow::DamageInterval);
  p.Positive("MagicWaveDotDamageCircles", t.MagicWaveDotDamageCircles.Entities, "Duration", &WaveRow::Duration);
  p.Positive("MagicWaveDotDamageCircles", t.MagicWaveDotDamageCircles.Entities, "DotInterval", &WaveRow::DotInterval);
  p.Positive("MagicMultiFireballs", t.MagicMultiFireballs.Entities, "Duration", &MeteorRow::Duration);
  p.Positive("MagicMultiFireballs", t.MagicMultiFireballs.Entities, "FireInterval", &MeteorRow::FireInterval);
  p.Positive("MagicOrbitalDamages", t.MagicOrbitalDamages.Entities, "Duration", &MagicOrbitalDamageEntity::Duration);
  // A buff row's Duration may be negative (permanent) but not 0: such a buff would end as it starts.
  const auto& buffs = t.MagicBuffs.Entities;
  for (size_t i = 0; i < buffs.size(); ++i)
    if (buffs[i].Duration == 0) p.Add("MagicBuffs", i, "Duration", "must not be 0 (below 0 is permanent)");
  // A cast buff of these kinds carries the magic bonus in its duration, so it
  // would count as restored and never take the shape or companion chosen in
  // the collections: they come from items, never from a buff magic.
  const auto& magics = t.Magics.Entities;
  for (size_t i = 0; i < magics.size(); ++i)
    if (magics[i].Type == "Buff" && (magics[i].StringId == "ShapeChange" || magics[i].StringId == "Friend"))
      p.Add("Magics", i, "StringId", "a \"Buff\" magic cannot be \"" + magics[i].StringId + "\"");
  return std::move(p.lines);
}
