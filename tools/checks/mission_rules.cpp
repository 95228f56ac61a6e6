/*
 * Holds a mission's point records, and the block map already loaded into the game's tables, to the
 * rules of play and returns each breach as a RuleFault instead of stopping at the first.
 * check_mission_rules runs the six checks one after another and joins their lists, so their order
 * is the order of the report. Links stay as written in the records; the helpers turn them into
 * table indexes when a check needs to follow one. The checks for standing room and block faces
 * read global block tables, so the map must be loaded before they run. Reading a mission from disk
 * also refills the game's global message lines.
 */
#include "mission_rules.h"

#include <cstdio>
#include <set>

#include "message_text.h"
#include "characters/human.h"
#include "characters/tables.h"
#include "flow/mission_load.h"
#include "flow/objectives.h"
#include "map_text.h"
#include "objects/articles.h"
#include "objects/weapon_items.h"
#include "platform/image.h"
#include "platform/refusal.h"
#include "shell/messages.h"
#include "state/map_points.h"
#include "world/block_map.h"
#include "world/collision.h"

namespace {

using Points = std::vector<SourcePoint>;

// An index made from a link must pass this test before p[i] is read, because link_of hands back an
// unmatched value as it is, negative or far past the end.
bool in_table(const Points& p, int i) { return i >= 0 && i < static_cast<int>(p.size()); }

// An index outside the table is of no kind, so callers can pass a resolved link without checking
// it first.
bool is_kind(const Points& p, int i, std::initializer_list<int> kinds) {
  if (!in_table(p, i)) return false;
  for (int k : kinds)
    if (p[i].kind == k) return true;
  return false;
}

// Relies on the step kinds being numbered without a gap from POINT_SUCCESS to POINT_JOIN_TEAM. The
// two deciding steps, success and failure, count as steps too.
bool is_step(const Points& p, int i) {
  return in_table(p, i) && p[i].kind >= POINT_SUCCESS && p[i].kind <= POINT_JOIN_TEAM;
}

bool is_character(const Points& p, int i) {
  return is_kind(p, i, {POINT_HUMAN, POINT_HUMAN_ONE_WEAPON});
}

// Kinds that put something into the world when the mission loads; a profile is any other point.
bool places_something(const Points& p, int i) {
  return is_kind(p, i, {POINT_HUMAN, POINT_WEAPON, POINT_ARTICLE, POINT_HUMAN_ONE_WEAPON,
                        POINT_RANDOM_WEAPON});
}

// As mission loading makes a link an index: the first point carrying the tag, else the value
// itself (then an index into the table whatever it names).
int link_of(const Points& p, int tag) {
  // With tags 5, 9, 5 in the table, link 5 gives index 0, the earlier of the two, and link 9 gives
  // 1. Link 2 matches no tag and comes back as index 2, the last point, though nobody named it.
  for (size_t i = 0; i < p.size(); ++i)
    if (p[i].tag == tag) return static_cast<int>(i);
  return tag;
}

// Tells a real match from the fallback in link_of, whose result alone does not show which of the
// two happened.
bool tag_carried(const Points& p, int tag) {
  for (const SourcePoint& q : p)
    if (q.tag == tag) return true;
  return false;
}

// Must cope with an index that is not in the table, since links are described with it too: index
// 40 in a file of 12 points reads "point 40 (past the 12 points of the file)". A kind without a
// word is shown by its number.
std::string point_text(const Points& p, int index) {
  if (!in_table(p, index))
    return message_text("point %d (past the %zu points of the file)", index, p.size());
  const SourcePoint& q = p[index];
  const char* word = point_kind_word(q.kind);
  std::string kind = word ? word : message_text("kind %d", q.kind);
  return message_text("point %d (%s at %s %s %s)", index, kind.c_str(), float_text(q.x).c_str(),
                float_text(q.y).c_str(), float_text(q.z).c_str());
}

// The index a link field of point i holds once loaded.
int linked(const Points& p, int i, int field) {
  // Field 1 is param1 and any other number is param2. For a script step, field 2 is the step that
  // comes after it.
  return link_of(p, field == 1 ? p[i].param1 : p[i].param2);
}

// The player's point: the last character point tagged 0, as placing makes the last one the player.
int player_point(const Points& p) {
  // The search runs on to the end so that a later point replaces an earlier one, the opposite of
  // link_of, where the first match wins. The result is -1 when no character is tagged 0.
  int found = -1;
  for (size_t i = 0; i < p.size(); ++i)
    if (is_character(p, static_cast<int>(i)) && p[i].tag == 0) found = static_cast<int>(i);
  return found;
}

// For faults about a point or the mission as a whole: block is set to -1. Faults that concern a
// block fill in the RuleFault directly.
RuleFault fault(RuleSeverity s, int point, const std::string& what) { return {s, point, -1, what}; }

// What the fields of each linking kind must name, with the key the text writes for the field.
enum Need { NEED_NONE, NEED_PROFILE, NEED_ROUTE, NEED_CHARACTER, NEED_ROUTE_POINT, NEED_ARTICLE,
            NEED_STEP };
// One row says what both parameters of a kind must name: key1 and need1 belong to param1, key2 and
// need2 to param2. The keys serve only the wording of a fault. An empty key goes with NEED_NONE,
// for which link_faults returns before it writes a message.
struct LinkRule {
  int kind;
  const char* key1;
  Need need1;
  const char* key2;
  Need need2;
};
// clang-format off
constexpr LinkRule LINK_RULES[] = {
  // kind                    param1                      param2
  {POINT_HUMAN,              "profile", NEED_PROFILE,    "route", NEED_ROUTE},
  {POINT_HUMAN_ONE_WEAPON,   "profile", NEED_PROFILE,    "route", NEED_ROUTE},
  {POINT_ROUTE,              "",        NEED_NONE,       "next",  NEED_ROUTE},
  {POINT_ROUTE_FORK,         "a",       NEED_ROUTE,      "b",     NEED_ROUTE},
  {POINT_WAIT_KILLED,        "who",     NEED_CHARACTER,  "next",  NEED_STEP},
  {POINT_WAIT_ARRIVED,       "who",     NEED_CHARACTER,  "next",  NEED_STEP},
  {POINT_RELEASE_ROUTE,      "route",   NEED_ROUTE_POINT,"next",  NEED_STEP},
  {POINT_WAIT_DESTROYED,     "prop",    NEED_ARTICLE,    "next",  NEED_STEP},
  {POINT_WAIT_DELIVERED,     "who",     NEED_CHARACTER,  "next",  NEED_STEP},
  {POINT_WAIT_TIME,          "",        NEED_NONE,       "next",  NEED_STEP},
  {POINT_SHOW_MESSAGE,       "",        NEED_NONE,       "next",  NEED_STEP},
  {POINT_JOIN_TEAM,          "who",     NEED_CHARACTER,  "next",  NEED_STEP},
};
// clang-format on

const LinkRule* link_rule(int kind) {
  // Null means the kind has no row, and check_point_links then skips the point.
  for (const LinkRule& r : LINK_RULES)
    if (r.kind == kind) return &r;
  return nullptr;
}

// Whether point i fits the need, and if not, what it should have been.
bool fits(const Points& p, int i, Need need, const char*& wanted) {
  // `wanted` is set before the test, so it is filled in whether or not the point fits; the caller
  // uses it only after a false. NEED_NONE leaves it alone and accepts whatever it is given.
  switch (need) {
    case NEED_PROFILE:
      wanted = "a profile (a point that places nothing)";
      return in_table(p, i) && !places_something(p, i);
    case NEED_ROUTE:
      wanted = "a route or fork point";
      return is_kind(p, i, {POINT_ROUTE, POINT_ROUTE_FORK});
    case NEED_CHARACTER:
      wanted = "a human point";
      return is_character(p, i);
    case NEED_ROUTE_POINT:
      wanted = "a route point";
      return is_kind(p, i, {POINT_ROUTE});
    case NEED_ARTICLE:
      wanted = "an article point";
      return is_kind(p, i, {POINT_ARTICLE});
    case NEED_STEP:
      // A script comes to rest on a point that is neither a step nor places anything.
      wanted = "a script step (or a profile to stop on)";
      return is_step(p, i) || is_kind(p, i, {0});
    case NEED_NONE:
      break;
  }
  return true;
}

// Checks one link field in two stages: first that some point carries the tag, then that the point
// it leads to is of the right kind. At most one fault comes back for a field.
std::vector<RuleFault> link_faults(const Points& p, int i, const char* key, int raw, Need need) {
  if (need == NEED_NONE) return {};
  // A bad link to the next step is only a warning; a bad link to a profile, route, human or prop
  // is an error.
  RuleSeverity severity = need == NEED_STEP ? RULE_WARNING : RULE_ERROR;
  // A route's `next` of a follow point names the leader instead.
  if (p[i].kind == POINT_ROUTE && p[i].param1 == ROUTE_FOLLOW) need = NEED_CHARACTER, key = "next";
  // This has to come before link_of. If no point is tagged 7 but the point at index 7 happens to
  // be a route, next=7 would resolve to it and pass the kind test by chance.
  if (!tag_carried(p, raw))
    return {fault(severity, i, message_text("%s=%d names a tag no point carries", key, raw))};
  int target = link_of(p, raw);
  const char* wanted = "";
  if (fits(p, target, need, wanted)) return {};
  return {fault(severity, i,
                message_text("%s= names %s, which is not %s", key, point_text(p, target).c_str(),
                       wanted))};
}

// Kind 4 lies inside the first range and is still turned down. Kind 0 is accepted because profiles
// and the resting points of scripts use it.
bool known_kind(int kind) {
  return kind == 0 || (kind >= POINT_HUMAN && kind <= POINT_ROUTE_FORK && kind != 4) ||
         (kind >= POINT_SUCCESS && kind <= POINT_JOIN_TEAM);
}

// WEAPON_NONE is excluded by name, because a point that lays a weapon has to name a real one.
bool is_weapon(int w) { return valid_weapon(w) && w != WEAPON_NONE; }

// The case to carry is in the mission when a weapon point lays it, a random weapon may, or a
// character type carries it.
bool case_in_mission(const Points& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    const SourcePoint& q = p[i];
    if (q.kind == POINT_WEAPON && q.param1 == WEAPON_CASE) return true;
    if (q.kind == POINT_RANDOM_WEAPON && (q.param1 == WEAPON_CASE || q.param2 == WEAPON_CASE))
      return true;
    if (is_character(p, static_cast<int>(i))) {
      int profile = link_of(p, q.param1);
      // The type has to be valid before human_type looks it up. Such a character is passed over
      // here without a fault, since check_point_values reports the bad type.
      if (!in_table(p, profile) || !valid_human_type(p[profile].param1)) continue;
      const HumanType& t = human_type(p[profile].param1);
      // The second weapon counts only for POINT_HUMAN. A POINT_HUMAN_ONE_WEAPON whose type has the
      // case as weapon1 does not bring it into the mission.
      if (t.weapon0 == WEAPON_CASE || (q.kind == POINT_HUMAN && t.weapon1 == WEAPON_CASE))
        return true;
    }
  }
  return false;
}

// Finds waits that can never be met. has_case is passed in because working it out means going
// through the whole table, and the answer is the same for every step.
std::vector<RuleFault> wait_faults(const Points& p, int i, bool has_case) {
  const SourcePoint& q = p[i];
  // The test for a player at all is needed: without one player_point gives -1, and a link of -1
  // that no tag matches also resolves to -1, so the two would compare equal.
  if (q.kind == POINT_WAIT_KILLED && linked(p, i, 1) == player_point(p) && player_point(p) >= 0)
    return {fault(RULE_ERROR, i, "waits for the player to be killed: the mission is lost first, so "
                                 "the script never goes on")};
  if (q.kind == POINT_WAIT_DELIVERED && !has_case)
    return {fault(RULE_ERROR, i, "waits for the case to be delivered, but nothing in the mission "
                                 "carries or lays the case (weapon 15)")};
  return {};
}

void append(std::vector<RuleFault>& out, const std::vector<RuleFault>& more) {
  out.insert(out.end(), more.begin(), more.end());
}

constexpr float EYES_CLEAR = 1.5f;   // world units above a point that must be free (knee to chest)
constexpr float KNEES_CLEAR = 0.5f;
constexpr float FLOOR_BELOW = 0.6f;  // a floor this near below the point is the one it stands on
constexpr float FALL_LOOK = 100.0f;  // how far below a floor is looked for at all

// Props are left out, and so are route points with the grenade action, so these may hang in the
// air or lie inside a block without a fault. Other route points are held to the same standing room
// as characters and weapons.
bool stands(const SourcePoint& q) {
  return q.kind == POINT_HUMAN || q.kind == POINT_HUMAN_ONE_WEAPON || q.kind == POINT_WEAPON ||
         q.kind == POINT_RANDOM_WEAPON || (q.kind == POINT_ROUTE && q.param1 != ROUTE_THROW_GRENADE);
}

}  // namespace

std::string describe_point(const PointSource& mission, int index) {
  return point_text(mission.points, index);
}

// Only the point is named from the record; the block index is not printed. A fault about a block
// must therefore give its number in its own text.
std::string describe_rule_fault(const PointSource& mission, const RuleFault& f) {
  std::string out = f.severity == RULE_ERROR ? "error: " : "warning: ";
  if (f.point >= 0) out += describe_point(mission, f.point) + ": ";
  return out + f.what;
}

bool read_mission_points(const char* path, PointSource& out, std::string& error) {
  std::vector<uint8_t> bytes;
  Refusal why;
  if (!read_game_file(path, &bytes, 1 << 20, &why)) {
    // The refusal may carry no text, and a failure must still leave the caller something to show.
    error = why.text[0] ? why.text : "cannot be read";
    return false;
  }
  if (!read_point_bytes(bytes, out, error)) return false;
  std::string msg = path;
  // Swaps the last three characters and keeps the dot, so "m01.abc" becomes "m01.msg". The path is
  // expected to end in a three-letter extension. The length test keeps size() - 3 from wrapping
  // around on a shorter path.
  if (msg.size() >= 3) msg.replace(msg.size() - 3, 3, "msg");
  // The result is not looked at: only the point file can make this function return false. The
  // reader leaves the lines in the global message_lines, from which they are copied next.
  read_message_file(msg.c_str());
  for (const char* line : message_lines) out.messages.push_back(line);
  return true;
}

std::vector<RuleFault> check_point_values(const PointSource& mission) {
  const Points& p = mission.points;
  std::vector<RuleFault> out;
  // Several characters may share a profile, and its bad type should be told once. If points 3 and
  // 8 both use profile 20, the one fault is filed under point 20 and mentions point 3.
  std::set<int> profiles_told;
  for (int i = 0; i < static_cast<int>(p.size()); ++i) {
    const SourcePoint& q = p[i];
    if (!known_kind(q.kind))
      out.push_back(fault(RULE_WARNING, i, message_text("kind %d means nothing to the game: the point "
                                                  "places nothing and no link may name it",
                                                  q.kind)));
    if (q.kind == POINT_WEAPON && !is_weapon(q.param1))
      out.push_back(fault(RULE_ERROR, i, message_text("weapon=%d is none of the weapons 1 .. %d",
                                                q.param1, WEAPON_COUNT - 1)));
    if (q.kind == POINT_RANDOM_WEAPON && (!is_weapon(q.param1) || !is_weapon(q.param2)))
      out.push_back(fault(RULE_ERROR, i, message_text("a=%d b=%d: both must be weapons 1 .. %d",
                                                q.param1, q.param2, WEAPON_COUNT - 1)));
    if (q.kind == POINT_ARTICLE && (q.param1 < 0 || q.param1 >= ARTICLE_KIND_COUNT))
      out.push_back(fault(RULE_ERROR, i, message_text("prop=%d is none of the props 0 .. %d", q.param1,
                                                ARTICLE_KIND_COUNT - 1)));
    if (q.kind == POINT_ROUTE && !route_action_word(q.param1))
      out.push_back(fault(RULE_ERROR, i, message_text("action code %d is none of the route actions "
                                                "0 .. 7 (walk .. rush)",
                                                q.param1)));
    // A number outside the game's range and a number in range without text are separate faults.
    // The list of messages may be shorter than MESSAGE_LINE_COUNT, so its size is tested before it
    // is indexed.
    if (q.kind == POINT_SHOW_MESSAGE) {
      if (q.param1 < 0 || q.param1 >= MESSAGE_LINE_COUNT)
        out.push_back(fault(RULE_ERROR, i, message_text("line=%d: the message lines are 0 .. %d",
                                                  q.param1, MESSAGE_LINE_COUNT - 1)));
      else if (q.param1 >= static_cast<int>(mission.messages.size()) ||
               mission.messages[q.param1].empty())
        out.push_back(fault(RULE_ERROR, i, message_text("line=%d: the message file has no such line, so "
                                                  "the caption shows nothing",
                                                  q.param1)));
    }
    if (is_character(p, i)) {
      int profile = link_of(p, q.param1);
      // The insert stands last in the condition so that only profiles with a bad type are
      // remembered. A profile outside the table is passed over here; check_point_links reports the
      // tag that led to it.
      if (in_table(p, profile) && !valid_human_type(p[profile].param1) &&
          profiles_told.insert(profile).second)
        out.push_back(fault(RULE_ERROR, profile,
                            message_text("type=%d (a profile of point %d) is none of the character "
                                   "types 0 .. %d",
                                   p[profile].param1, i, HUMAN_TYPE_COUNT - 1)));
    }
  }
  return out;
}

std::vector<RuleFault> check_point_links(const PointSource& mission) {
  const Points& p = mission.points;
  std::vector<RuleFault> out;
  for (int i = 0; i < static_cast<int>(p.size()); ++i) {
    const LinkRule* r = link_rule(p[i].kind);
    if (!r) continue;
    bool first = false, second = false;
    // This says which fields of the kind are links, while the rule row says what they must name. A
    // field is checked only if it is marked here and its need is not NEED_NONE.
    point_link_fields(p[i].kind, &first, &second);
    if (first) append(out, link_faults(p, i, r->key1, p[i].param1, r->need1));
    if (second) append(out, link_faults(p, i, r->key2, p[i].param2, r->need2));
  }
  return out;
}

// Walks each script from its start along the next links, then reports the steps that no walk came
// to. The walk follows links as loading resolves them, including the fallback to a plain index.
std::vector<RuleFault> check_scripts(const PointSource& mission) {
  const Points& p = mission.points;
  std::vector<RuleFault> out;
  // Both sets last across all scripts: `reached` feeds the final pass, and `told` keeps a step
  // shared by two scripts from having its wait faults listed twice.
  std::set<int> reached, told;
  bool has_case = case_in_mission(p);
  for (int s = 0; s < SCRIPT_COUNT; ++s) {
    // The last point with the start tag wins, as with the player's point. A script without a start
    // is no fault in itself, but steps meant for it are then found unreached at the end.
    int start = -1;
    for (size_t i = 0; i < p.size(); ++i)
      if (p[i].tag == SCRIPT_START_TAGS[s]) start = static_cast<int>(i);
    if (start < 0) continue;
    if (!is_step(p, start)) {
      out.push_back(fault(RULE_WARNING, start, message_text("script %d starts here, at a point that is "
                                                      "no step: the script does nothing",
                                                      s)));
      continue;
    }
    std::set<int> this_script;
    int i = start;
    bool decides = false;
    // The walk ends at a success or failure step, at a point that is no step, or at a step this
    // script has already passed. The last condition is what stops it on a loop.
    while (is_step(p, i) && !this_script.count(i)) {
      this_script.insert(i);
      reached.insert(i);
      decides = p[i].kind == POINT_SUCCESS || p[i].kind == POINT_FAILURE;
      if (decides) break;
      if (told.insert(i).second) append(out, wait_faults(p, i, has_case));
      i = linked(p, i, 2);
    }
    // For steps 4, 5, 6 and back to 5, the walk stops with i at 5, which is in the set, so the
    // loop is reported there. A script that comes to rest on a non-step leaves i outside the set
    // and passes. A deciding step is in the set as well, which is why `decides` is tested first.
    if (!decides && this_script.count(i))
      out.push_back(fault(RULE_WARNING, i, message_text("script %d comes back to this step and goes "
                                                  "round without a success or failure step: it "
                                                  "never ends",
                                                  s)));
  }
  for (int i = 0; i < static_cast<int>(p.size()); ++i)
    if (is_step(p, i) && !reached.count(i))
      out.push_back(fault(RULE_ERROR, i, "this step is never reached: no script's start (start=0, "
                                         "1 or 2) leads to it"));
  return out;
}

// Counts what the mission would place and which teams the characters belong to. With needs_player
// false the rules about a player are dropped, and two different teams among the characters are
// enough.
std::vector<RuleFault> check_sides(const PointSource& mission, bool needs_player) {
  const Points& p = mission.points;
  std::vector<RuleFault> out;
  std::set<int> teams, skins;
  int characters = 0, props = 0, weapons = 0, players = 0;
  int player = player_point(p);
  int player_team = 0;
  bool other_side = false;
  for (int i = 0; i < static_cast<int>(p.size()); ++i) {
    props += p[i].kind == POINT_ARTICLE;
    weapons += p[i].kind == POINT_WEAPON || p[i].kind == POINT_RANDOM_WEAPON;
    if (!is_character(p, i)) continue;
    int profile = link_of(p, p[i].param1);
    if (!in_table(p, profile)) continue;  // placing leaves it out
    ++characters;
    players += p[i].tag == 0;
    // The team is the low byte of param2 read as a signed number, so 255 is team -1 and 257 is
    // team 1. Comparing the full values would make two sides out of characters who share a team.
    teams.insert(static_cast<int8_t>(p[profile].param2));
    skins.insert(human_type(p[profile].param1).texture);
    if (i == player) player_team = static_cast<int8_t>(p[profile].param2);
  }
  // A second pass is needed because the player's team is known only once the first has ended: the
  // player may stand anywhere in the list. Points that are no characters get profile -1, which
  // in_table refuses.
  for (int i = 0; i < static_cast<int>(p.size()) && player >= 0; ++i) {
    int profile = is_character(p, i) ? link_of(p, p[i].param1) : -1;
    if (in_table(p, profile) && static_cast<int8_t>(p[profile].param2) != player_team)
      other_side = true;
  }
  if (needs_player && player < 0)
    out.push_back(fault(RULE_ERROR, -1, "no player: no human point is marked player (tag 0)"));
  if (needs_player && players > 1)
    out.push_back(fault(RULE_WARNING, player,
                        message_text("%d human points are marked player (tag 0): this last one is the "
                               "player, the others play on their own",
                               players)));
  if (needs_player && player >= 0 && !other_side)
    out.push_back(fault(RULE_ERROR, -1, message_text("nobody stands against the player: every character "
                                               "is on the player's side (team %d), so the mission "
                                               "is won at once",
                                               player_team)));
  if (!needs_player && teams.size() < 2)
    out.push_back(fault(RULE_ERROR, -1, "the scene needs two sides that fight"));
  if (characters > MAX_HUMANS)
    out.push_back(fault(RULE_ERROR, -1, message_text("%d characters: the game places %d at most",
                                               characters, MAX_HUMANS)));
  if (props > MAX_ARTICLES)
    out.push_back(fault(RULE_ERROR, -1, message_text("%d props: the game places %d at most", props,
                                               MAX_ARTICLES)));
  if (weapons > MAX_WEAPON_ITEMS)
    out.push_back(fault(RULE_ERROR, -1, message_text("%d weapons lying about: the game places %d at most",
                                               weapons, MAX_WEAPON_ITEMS)));
  // Different textures are counted, not characters, so twelve characters in the same skin take up
  // one slot.
  constexpr int SKIN_SLOTS = 10;
  if (static_cast<int>(skins.size()) > SKIN_SLOTS)
    out.push_back(fault(RULE_WARNING, -1, message_text("the characters wear %zu different skins: the game "
                                                 "shows %d in one mission, the rest are drawn "
                                                 "without one",
                                                 skins.size(), SKIN_SLOTS)));
  return out;
}

std::vector<RuleFault> check_points_stand(const PointSource& mission) {
  const Points& p = mission.points;
  std::vector<RuleFault> out;
  for (int i = 0; i < static_cast<int>(p.size()); ++i) {
    if (!stands(p[i])) continue;
    // The points are in file units, while the clearances above and the collision queries are in
    // world units.
    float x = p[i].x * WORLD_SCALE, y = p[i].y * WORLD_SCALE, z = p[i].z * WORLD_SCALE;
    // The body is probed at two heights, since a low block may catch only the knees and an
    // overhanging one only the chest. The point's own height is not probed, because there it may
    // touch the floor it stands on.
    int inside = find_block_at(x, y + KNEES_CLEAR, z, -1, nullptr);
    if (inside < 0) inside = find_block_at(x, y + EYES_CLEAR, z, -1, nullptr);
    if (inside >= 0) {
      out.push_back({RULE_ERROR, i, inside, message_text("stands inside block %d", inside)});
      // One fault is enough: a floor looked for from inside a block would say nothing useful.
      continue;
    }
    // Both traces start 0.3 above the point, so that a floor level with it or slightly higher is
    // still crossed on the way down. The near one ends 0.6 below the point, the far one 100 below.
    Vec3 from{x, y + 0.3f, z}, near{x, y - FLOOR_BELOW, z}, far{x, y - FALL_LOOK, z}, hit{};
    if (trace_nearest_face(&from, &near, &hit) >= 0) continue;
    // Reached only when no floor is close. The hit gives the floor's height, and the drop is
    // turned back into file units for the message: a point at world height 5 over a floor at 2 is
    // reported as 30 units above it.
    if (trace_nearest_face(&from, &far, &hit) >= 0)
      out.push_back(fault(RULE_WARNING, i, message_text("stands %s units above the floor below it: "
                                                  "it drops there",
                                                  float_text((y - hit.y) / WORLD_SCALE).c_str())));
    else
      out.push_back(fault(RULE_ERROR, i, "stands over nothing: there is no floor below it"));
  }
  return out;
}

// Tells at most one fault for each block, the first one met in face order, so a further fault on
// that block shows only once the first is mended.
std::vector<RuleFault> check_block_faces() {
  std::vector<RuleFault> out;
  for (int b = 0; b < block_count; ++b)
    for (int f = 0; f < 6; ++f) {
      // The normals lie in one flat array, six to a block: face 2 of block 3 is entry 20.
      const Vec3& n = face_normal[b * 6 + f];
      if (n.x == 0 && n.y == 0 && n.z == 0) {
        out.push_back({RULE_WARNING, -1, b, message_text("face %d of block %d has no normal (its corners "
                                                   "lie on a line): the game never treats this "
                                                   "block as solid",
                                                   f, b)});
        // Leaves only the loop over faces; the next block is still looked at.
        break;
      }
      // A texture number outside the table is passed over without a fault, and the range test also
      // keeps it from indexing the names. An empty name means the block file gave no file for that
      // slot.
      int t = blocks[b].face_texture[f];
      if (t >= 0 && t < BLOCK_TEXTURES && block_texture_names[t][0] == 0) {
        out.push_back({RULE_ERROR, -1, b, message_text("face %d of block %d shows texture %d, which the "
                                                 "block file names no file for: it is drawn white",
                                                 f, b, t)});
        break;
      }
    }
  return out;
}

// Needs the mission's own block map loaded beforehand, or the last two checks judge whatever
// blocks the tables hold. One point can appear under several checks, since each looks at it for
// itself.
std::vector<RuleFault> check_mission_rules(const PointSource& mission, bool needs_player) {
  std::vector<RuleFault> out = check_point_values(mission);
  append(out, check_point_links(mission));
  append(out, check_scripts(mission));
  append(out, check_sides(mission, needs_player));
  append(out, check_points_stand(mission));
  append(out, check_block_faces());
  return out;
}
