#!/usr/bin/env python3
"""Writes the game's scenes from the level maps below: python3 scenes/make_levels.py
(--check only compares: it lists every file that differs from what it would write).

Each level is a small character map (rows from the top down, one cell 32 world units) plus a
few settings. The script turns the map into tile ground (a TilemapCollider2D with one sprite a
cell, chosen from the cell's solid neighbours), places the player, the door, hazards, pickups,
carryables and their targets, and adds the pieces every level shares: the system objects, the
camera that follows the player with its audio listener, the HUD and an on-screen hint.
The maps here are the levels' source: the JSON files under scenes/ and the scene list in
project.json are written by this script and are not edited by hand (a test checks that they
are what it writes).

Map characters:
  #  ground            P  the player's start (stands on the cell below)
  G  the goal door     X  spikes (kill)          V  spikes hanging from the ceiling
  W  hanging spikes that move up and down
  L  lotion (one more block)
  c  cake  C  plate    k  key  K  lock           g  gem  H  pedestal
  D  a Diner creature  T  the goal as a tile that a Diner sets off too (out of the player's reach)
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CELL = 32
LEGS = 16  # height of the legs under the root block
# Walking and jumping, the same in every level. Gravity is the project's, 313.92 units/s².
# The jump lifts the soles about 28 units, 0.6 s in the air: the root block clears a step of one
# block (the legs tuck in on its edge), and never one of two, even from a jump taken as the
# ground probe first finds the floor, 15 units above it.
MOVEMENT = {"m_speed": 120, "m_jumpForce": 187}
GRAVITY_SCALE = 2
# The first repeat of a held grow or shrink button comes after a quarter of a second, so a tap
# of up to 0.24 s makes one change.
REPEAT = {"m_expandRepeatMaxTime": 0.25}

CUES = {  # name: (sound file, cue type flags, loop)
    "Grow": ("grow", 1, False), "Shrink": ("shrink", 1, False),
    "Overstretch": ("overstretch", 1, False), "Jump": ("jump", 1, False),
    "Land": ("land", 1, False), "Walk": ("walk", 1, False), "PickUp": ("pickup", 1, False),
    "Fill": ("fill", 1, False), "Door": ("door", 1, False), "Win": ("win", 1, False),
    "Lose": ("lose", 1, False), "Lotion": ("lotion", 1, False), "Sting": ("sting", 1, False),
    "Title": ("title", 1, False), "TextIn": ("text_in", 1, False),
    "TextOut": ("text_out", 1, False), "Ambience": ("ambience", 1, True),
    "Music": ("music", 2, True),
}
CARRY = {  # map char: (type id, sprite, target char, empty sprite, full sprite)
    "c": ("Cake", "cake", "C", "plate_empty", "plate_full"),
    "k": ("Key", "key", "K", "lock_empty", "lock_full"),
    "g": ("Gem", "gem", "H", "pedestal_empty", "pedestal_full"),
}


def ref(i):
    return {"ref": i}


def sprite(sheet, frame):
    return "sprites/%s.png#%s" % (sheet, frame)


CHECK = "--check" in sys.argv[1:]  # compare with the files instead of writing them
STALE = []  # files that differ from what this script writes (with --check)


def put(path, text):
    if CHECK:
        try:
            with open(path) as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            STALE.append(os.path.relpath(path, os.path.join(HERE, "..")))
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def write(rel, data):
    put(os.path.join(HERE, rel), json.dumps(data, indent=1) + "\n")


def cue_templates():
    for name, (sound, kind, loop) in CUES.items():
        clip = {"m_sound": "sounds/%s.wav" % sound}
        if loop:
            clip["m_loop"] = True
        write("audio/%s.json" % name.lower(), {"object": {"name": name, "components": [
            {"type": "AudioCue", "m_type": kind, "m_sounds": [clip]}]}})


def shared_templates():
    write("templates/system_audio.json", {"object": {"name": "SystemAudio", "components": [
        {"type": "SystemAudio", "m_volumeByType": [{"m_type": 2, "m_volume": 0.5}]}]}})
    corners = [("TL", "tl", "corner_tl", [-16, 16]), ("TR", "tr", "corner_tr", [16, 16]),
               ("BL", "bl", "corner_bl", [-16, -16]), ("BR", "br", "corner_br", [16, -16])]
    write("templates/block.json", {"object": {
        "name": "Block", "layer": "Player",
        "components": [
            dict({"type": "BodyBlock", "m_size": [32, 32], "m_animator": ref("face"),
                  "m_selectionMark": ref("mark")},
                 **{"m_corner" + n: ref(i) for n, i in
                    [("TopLeft", "tl"), ("TopRight", "tr"), ("BottomLeft", "bl"),
                     ("BottomRight", "br")]}),
            {"type": "BoxCollider2D", "size": [32, 32], "friction": 0}],
        # The face blinks; the body turns the animator on only where it shows a head.
        "children": [{"name": "Sprite", "components": [
            {"type": "SpriteRenderer", "sprite": sprite("body", "head"), "sortingOrder": 0},
            {"type": "Animator", "id": "face", "controller": "anim/head.controller.json"}]}] + [
            {"name": n, "id": i, "active": False, "position": p, "components": [
                {"type": "SpriteRenderer", "sprite": sprite("body", s), "sortingOrder": 1}]}
            for n, i, s, p in corners] + [
            {"name": "Mark", "id": "mark", "active": False, "components": [
                {"type": "SpriteRenderer", "sprite": sprite("body", "select"), "sortingOrder": 13}]}]}})
    write("templates/piece.json", {"object": {"name": "Piece", "layer": "GUI", "children": [
        {"name": "Empty", "layer": "GUI", "components": [
            {"type": "SpriteRenderer", "sprite": sprite("ui", "hud_empty"), "sortingOrder": 100}]},
        {"name": "Full", "layer": "GUI", "components": [
            {"type": "SpriteRenderer", "sprite": sprite("ui", "hud_full"), "sortingOrder": 101}]}]}})
    write("templates/mote.json", {"object": {"name": "Mote", "components": [
        {"type": "ParticleSystem", "emissionRate": 0, "bursts": [{"time": 0, "count": 1}],
         "looping": False, "duration": 8, "startLifetime": [6, 8], "startSpeed": [20, 40],
         "direction": 200, "spread": 40, "startColor": [1, 1, 1, 0.8], "endColor": [1, 1, 1, 0]},
        {"type": "ParticleSystemRenderer", "sprite": sprite("fx", "mote"), "sortingOrder": 50},
        {"type": "ParticleEffect", "m_destroyAutomatically": True}]}})
    write("templates/sparkle.json", {"object": {"name": "Sparkle", "components": [
        {"type": "ParticleSystem", "emissionRate": 0, "bursts": [{"time": 0, "count": 16}],
         "looping": False, "duration": 1, "startLifetime": [0.4, 0.8],
         "startSpeed": [40, 90], "spread": 180, "gravity": [0, -100]},
        {"type": "ParticleSystemRenderer", "sprite": sprite("fx", "sparkle"), "sortingOrder": 60},
        {"type": "ParticleEffect", "m_destroyAutomatically": True}]}})
    # The character's root sits at its soles: the legs stand on it and the root block rests on
    # the legs. The crouch raises the legs into the root block, so the body drops by a leg.
    write("templates/player.json", {
        "templates": {n: "audio/%s.json" % n.lower() for n in
                      ["Jump", "Land", "Walk", "Win", "Lose", "Lotion"]},
        "object": {
            "name": "Player", "layer": "Player",
            "components": [
                {"type": "Rigidbody2D", "constraints": 4, "gravityScale": GRAVITY_SCALE},
                dict({"type": "CharacterMovement", "m_soundJump": ref("Jump"),
                      "m_soundLand": ref("Land"), "m_soundWalk": ref("Walk")}, **MOVEMENT),
                # Tucked, the legs clear the root block's bottom by 8 units: a body whose block
                # lands on a ledge's edge tucks them in and walks on.
                {"type": "Player", "m_feet": ref("feet"), "m_feetCrouch": ref("feetCrouch"),
                 "m_feetHeightCrouching": LEGS + 8,
                 "m_soundWin": ref("Win"), "m_soundLose": ref("Lose"),
                 "m_soundLotion": ref("Lotion")}],
            "children": [
                {"name": "Feet", "id": "feet", "layer": "Player", "components": [
                    {"type": "BoxCollider2D", "size": [8, LEGS], "offset": [0, LEGS / 2],
                     "friction": 0},
                    {"type": "Animator", "controller": "anim/legs.controller.json"}],
                 "children": [{"name": "Legs", "position": [0, LEGS], "components": [
                     {"type": "SpriteRenderer", "sprite": sprite("legs", "legs_stand"),
                      "sortingOrder": -3}]}]},
                # Crouched, the root block stands on the ground and the feet peek out below it.
                {"name": "FeetCrouch", "id": "feetCrouch", "active": False,
                 "children": [{"name": "Legs", "position": [0, 2 * LEGS], "components": [
                     {"type": "SpriteRenderer", "sprite": sprite("legs", "legs_crouch"),
                      "sortingOrder": 1}]}]}]}})


ROOT_BLOCK_Y = LEGS + CELL // 2  # the root block's centre above the soles
ARMS = ["Right", "Left", "RightShort", "LeftShort"]


def arms():
    """The four arms, children of the character. The body places the long arms on the block
    before the head, where they hang from a hinge on the character; the short ones stay at
    the sides of a one-block body. Light, so that they barely pull on the character."""
    out = []
    for n in ARMS:
        short = n.endswith("Short")
        side = 1 if n.startswith("Right") else -1
        rb = {"type": "Rigidbody2D", "useAutoMass": False, "mass": 0.01, "constraints": 4}
        comps = [rb]
        if short:
            rb["bodyType"] = "Kinematic"
        else:
            comps.append({"type": "HingeJoint2D", "connectedBody": ref("player"),
                          "autoConfigureConnectedAnchor": False})
        out.append({"name": "Arm" + n, "id": "arm" + n, "layer": "Player",
                    "active": short, "position": [side * 15.5, ROOT_BLOCK_Y + 9.5],
                    "components": comps, "children": [{"name": "Sprite", "scale": [side, 1],
                                                       "components": [
                        {"type": "SpriteRenderer",
                         "sprite": sprite("body", "arm_short" if short else "arm_long"),
                         "sortingOrder": -2}]}]})
    return out


def tile_ground(rows):
    h = len(rows)
    solid = lambda c, r: 0 <= r < h and 0 <= c < len(rows[r]) and rows[r][c] == "#"
    grid = ["".join("#" if ch == "#" else "." for ch in row) for row in rows]
    tiles = []
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            if ch != "#":
                continue
            mask = (solid(c, r - 1) << 0) | (solid(c + 1, r) << 1) | (solid(c, r + 1) << 2) | (
                solid(c - 1, r) << 3)
            tiles.append({"name": "Tile", "position": [c * CELL + 16, (h - 1 - r) * CELL + 16],
                          "components": [{"type": "SpriteRenderer",
                                          "sprite": sprite("tiles", "ground_%d" % mask)}]})
    return {"name": "Ground", "layer": "Ground", "components": [
        {"type": "TilemapCollider2D", "rows": grid, "cellSize": [CELL, CELL],
         "friction": 0.2}], "children": tiles}


def trigger(name, pos, size, message, extra=None, children=None, components=None):
    tile = {"type": "TriggerTile", "m_triggerMessage": message}
    tile.update(extra or {})
    return {"name": name, "layer": "Trigger", "position": pos,
            "components": [{"type": "BoxCollider2D", "size": size, "isTrigger": True}, tile]
            + (components or []), "children": children or []}


def exit_door(position, order=None):
    """The door drawn at a goal: closed until every target is filled."""
    look = {"type": "SpriteRenderer", "sprite": sprite("props", "door_closed")}
    if order is not None:
        look["sortingOrder"] = order
    return {"name": "Exit", "position": position, "components": [
        look,
        {"type": "ExitSprite", "m_closedSprite": sprite("props", "door_closed"),
         "m_openSprite": sprite("props", "door_open"), "m_doorsound": ref("Door")}]}


def level(name, rows, next_scene, hint, max_blocks=4, multilimb=False, hud_note=None):
    h = len(rows)
    objs = []
    player = None
    uid = [0]

    def new_id(base):
        uid[0] += 1
        return "%s%d" % (base, uid[0])

    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            x, y0 = c * CELL + 16, (h - 1 - r) * CELL  # cell centre x, cell bottom y
            if ch == "P":
                player = [x, y0]
            elif ch == "G":
                objs.append(trigger("Goal", [x, y0 + 32], [24, 64], "MsgGoal",
                                    {"m_messageString": next_scene,
                                     "m_triggerEffect": ref("Sparkle")},
                                    [exit_door([0, -32])]))
            elif ch == "X":
                objs.append(trigger("Spikes", [x, y0 + 6], [28, 12], "MsgDie", {"m_hitFeet": True},
                                    [{"name": "Sprite", "position": [0, -6], "components": [
                                        {"type": "SpriteRenderer",
                                         "sprite": sprite("props", "spikes")}]}]))
            elif ch == "V":  # hanging from the ceiling
                objs.append(trigger("Spikes", [x, y0 + 26], [28, 12], "MsgDie", {"m_hitFeet": True},
                                    [{"name": "Sprite", "position": [0, 6], "rotation": 180,
                                      "components": [{"type": "SpriteRenderer",
                                                      "sprite": sprite("props", "spikes")}]}]))
            elif ch == "W":  # hanging spikes that move up and down
                objs.append(trigger("Crusher", [x, y0 + 26], [28, 12], "MsgDie", {"m_hitFeet": True},
                                    [{"name": "Sprite", "position": [0, 6], "rotation": 180,
                                      "components": [{"type": "SpriteRenderer",
                                                      "sprite": sprite("props", "spikes")}]}],
                                    [{"type": "SinMotion", "m_positionMag": [0, 16],
                                      "m_positionDelta": [0, 3]}]))
            elif ch == "L":
                objs.append(trigger("Lotion", [x, y0 + 16], [20, 24], "MsgPowerup",
                                    {"m_destroyOnTrigger": True,
                                     "m_triggerEffect": ref("Sparkle")}, [], [
                                        {"type": "SpriteRenderer",
                                         "sprite": sprite("props", "lotion")},
                                        {"type": "SinMotion", "m_positionMag": [0, 3],
                                         "m_positionDelta": [0, 3]}]))
            elif ch in CARRY:
                type_id, spr = CARRY[ch][0], CARRY[ch][1]
                trig = new_id("carryTrigger")
                objs.append({"name": type_id, "layer": "Carryable", "position": [x, y0 + 1],
                             "components": [
                                 {"type": "Rigidbody2D", "constraints": 4},
                                 {"type": "BoxCollider2D", "size": [20, 14], "offset": [0, 7]},
                                 {"type": "BoxCollider2D", "id": trig, "size": [28, 24],
                                  "offset": [0, 10], "isTrigger": True},
                                 {"type": "SpriteRenderer", "sprite": sprite("carry", spr),
                                  "sortingOrder": 12},
                                 {"type": "Carryable", "m_typeId": type_id,
                                  "m_triggerCollision": ref(trig), "m_soundPickUp": ref("PickUp"),
                                  "m_soundDrop": ref("Fill")}]})
            elif ch in {v[2]: k for k, v in CARRY.items()}:
                key = {v[2]: k for k, v in CARRY.items()}[ch]
                type_id, _, _, empty, full = CARRY[key]
                e, f = new_id("empty"), new_id("full")
                objs.append({"name": type_id + "Target", "layer": "Trigger",
                             "position": [x, y0 + 16], "components": [
                                 {"type": "BoxCollider2D", "size": [28, 28], "isTrigger": True},
                                 {"type": "CarryTarget", "m_typeId": type_id,
                                  "m_filledVisual": ref(f), "m_emptyVisual": ref(e)}],
                             "children": [
                                 {"name": "Empty", "id": e, "position": [0, -16], "components": [
                                     {"type": "SpriteRenderer", "sprite": sprite("carry", empty),
                                      "sortingOrder": -1}]},
                                 # Filled, it draws over the body: a block standing on the
                                 # place would hide that its thing is there.
                                 {"name": "Full", "id": f, "position": [0, -16], "active": False,
                                  "components": [
                                      {"type": "SpriteRenderer", "sprite": sprite("carry", full),
                                       "sortingOrder": 12}]}]})
            elif ch == "D":
                objs.append({"name": "Diner", "layer": "Default", "position": [x, y0 + 10],
                             "components": [
                                 {"type": "Rigidbody2D", "constraints": 4},
                                 {"type": "BoxCollider2D", "size": [22, 18], "friction": 0.1},
                                 {"type": "SpriteRenderer", "sprite": sprite("props", "diner_0"),
                                  "sortingOrder": 8},
                                 {"type": "Animator",
                                  "controller": "anim/diner.controller.json"}]})
            elif ch == "T":
                # Low, and without m_hitFeet: the player's legs pass it, a Diner does not.
                objs.append(trigger("DinerTile", [x, y0 + 6], [28, 12], "MsgGoal",
                                    {"m_messageString": next_scene, "m_dinerTriggers": True,
                                     "m_triggerEffect": ref("Sparkle")},
                                    [{"name": "Sprite", "position": [0, 10], "components": [
                                        {"type": "SpriteRenderer",
                                         "sprite": sprite("props", "switch_tile"),
                                         "sortingOrder": -1}]}, exit_door([0, -6], -2)]))
    assert player, name
    width = max(len(r) for r in rows) * CELL
    body = {"type": "BodyBlockManager", "m_multilimb": multilimb, "m_maxBlocks": max_blocks,
            "m_blockTemplate": ref("Block"), "m_rootBlock": ref("root"),
            "m_soundExpand": ref("Grow"), "m_soundContract": ref("Shrink"),
            "m_soundOverstretch": ref("Overstretch")}
    body.update(REPEAT)
    body.update({"m_arm" + n: ref("arm" + n) for n in ARMS})
    for field, frame in [("Head", "head"), ("HeadSmall", "head_small"), ("Body", "body"),
                         ("Neck", "neck"), ("BodySmallU", "body_small_u"),
                         ("BodySmallL", "body_small_l"), ("BodySmallR", "body_small_r"),
                         ("PantsU", "pants_u"), ("PantsLR", "pants_lr"), ("Feet", "feet")]:
        body["m_sprite" + field] = sprite("body", frame)
    templates = {n: "audio/%s.json" % n.lower() for n in
                 ["Grow", "Shrink", "Overstretch", "PickUp", "Fill", "Door", "Music", "Ambience"]}
    templates.update({"Block": "templates/block.json", "Piece": "templates/piece.json",
                      "Player": "templates/player.json", "Mote": "templates/mote.json",
                      "Sparkle": "templates/sparkle.json", "SystemTime": "templates/system_time.json",
                      "SystemAudio": "templates/system_audio.json"})
    hud_children = [
        {"name": "Indicator", "id": "indicator", "layer": "GUI", "position": [-296, 160],
         "components": [{"type": "RowLayout", "spacing": [14, 0]}]},
        {"name": "Popup", "id": "popup", "layer": "GUI", "active": False, "components": [
            {"type": "SpriteRenderer", "sprite": sprite("ui", "death_popup"),
             "sortingOrder": 120}]},
        {"name": "EscHint", "id": "escHint", "layer": "GUI", "active": False,
         "position": [0, -160], "components": [
             {"type": "SpriteRenderer", "sprite": sprite("ui", "esc_hint"), "sortingOrder": 120}]}]
    # Fades to black as a level ends, and in from black as the next one opens.
    hud_children.append({"name": "Fade", "layer": "GUI", "components": [
        {"type": "SpriteRenderer", "sprite": "sprites/fade.png", "color": [1, 1, 1, 0],
         "sortingOrder": 200},
        {"type": "Animator", "id": "fade", "controller": "anim/fade.controller.json"}]})
    if hint:
        hud_children.append({"name": "Hint", "layer": "GUI", "position": [0, 150], "components": [
            {"type": "TextLabel", "text": hint, "fontSize": 14, "alignment": 1, "anchor": 1,
             "color": [1, 1, 0.85, 1]},
            {"type": "ControlHint"},
            {"type": "MeshRenderer", "sortingOrder": 110}]})
    scene = {"templates": templates, "objects": [
        {"name": "SystemMain", "components": [
            {"type": "SystemMain", "m_systems": [ref("SystemTime"), ref("SystemAudio")],
             "m_music": ref("Music"), "m_soundAmbient": ref("Ambience")}]},
        {"name": "SystemGame", "components": [
            {"type": "SystemGame", "m_gameCamera": ref("camera"), "m_windSpeed": 40,
             "m_particles": [{"m_template": ref("Mote"),
                              "m_frequency": {"m_min": 0.4, "m_max": 1.2, "m_hasMax": True}}]}]},
        {"name": "Main Camera", "id": "camera",
         "position": [player[0], player[1] + ROOT_BLOCK_Y + 40, -10],
         "components": [
             {"type": "Camera", "backgroundColor": [0.36, 0.55, 0.75]},
             {"type": "AudioListener"},
             {"type": "FollowCamera", "m_followTransform": ref("player"),
              "m_offset": [0, 40, 0], "m_maxSpeed": 6}],
         "children": [{"name": "Background", "position": [0, 0, 10], "components": [
             {"type": "SpriteRenderer", "sprite": "sprites/background.png",
              "sortingOrder": -100}]}]},
        tile_ground(rows),
        # The block manager sits on a child: shrinking from the root moves its parent.
        {"template": "Player", "id": "player", "position": player,
         "children": [{"name": "Body", "components": [body]},
                      {"template": "Block", "name": "Root", "id": "root",
                       "position": [0, ROOT_BLOCK_Y]}] + arms()},
    ] + objs + [
        {"name": "HUD", "layer": "GUI", "components": [
            {"type": "HUD", "m_blockIndicator": ref("indicator"),
             "m_blockPieceTemplate": ref("Piece"), "m_deathPopup": ref("popup"),
             "m_holdEscToQuit": ref("escHint"), "m_fadeAnimator": ref("fade"),
             "m_startFadeIn": True}],
         "children": hud_children}]}
    return scene


def title(first):
    templates = {n: "audio/%s.json" % n.lower() for n in
                 ["Sting", "Title", "TextIn", "TextOut", "Music", "Ambience"]}
    templates.update({"SystemTime": "templates/system_time.json",
                      "SystemAudio": "templates/system_audio.json"})
    return {"templates": templates, "objects": [
        {"name": "SystemMain", "components": [
            {"type": "SystemMain", "m_systems": [ref("SystemTime"), ref("SystemAudio")],
             "m_music": ref("Music"), "m_soundAmbient": ref("Ambience")}]},
        {"name": "Main Camera", "position": [0, 0, -10], "components": [
            {"type": "Camera", "backgroundColor": [0.36, 0.55, 0.75]}, {"type": "AudioListener"}],
         "children": [{"name": "Background", "position": [0, 0, 10], "components": [
             {"type": "SpriteRenderer", "sprite": "sprites/background.png",
              "sortingOrder": -100}]}]},
        {"name": "Splash", "components": [
            {"type": "Splash", "m_nextScene": first, "m_soundTolvane": ref("Sting"),
             "m_soundTitle": ref("Title"), "m_soundTextIn": ref("TextIn"),
             "m_soundTextOut": ref("TextOut")},
            {"type": "EscapeQuit", "m_hint": ref("escHint")},
            {"type": "Animator", "controller": "anim/title.controller.json"}],
         "children": [
             # The logo and the lines hide under a menu's veil: they would run through its rows.
             {"name": "Logo", "position": [0, 40], "components": [
                 {"type": "SpriteRenderer", "sprite": "sprites/title.png",
                  "color": [1, 1, 1, 0]}, {"type": "UnderVeil"}]},
             {"name": "Studio", "position": [0, 0], "components": [
                 {"type": "TextLabel", "text": "a small game about growing", "fontSize": 18,
                  "alignment": 1, "anchor": 4, "color": [1, 1, 1, 0]},
                 {"type": "UnderVeil"}, {"type": "MeshRenderer", "sortingOrder": 5}]},
             {"name": "Press", "position": [0, -80], "components": [
                 {"type": "TextLabel", "text": "Press {Jump} to start", "fontSize": 16,
                  "alignment": 1, "anchor": 4, "color": [1, 1, 1, 0]},
                 {"type": "ControlHint"}, {"type": "UnderVeil"},
                 {"type": "MeshRenderer", "sortingOrder": 5}]},
             {"name": "Settings", "position": [0, -112], "components": [
                 {"type": "TextLabel", "text": "Settings: {Crouch}", "fontSize": 14,
                  "alignment": 1, "anchor": 4, "color": [1, 1, 0.85, 0]},
                 {"type": "ControlHint"}, {"type": "TitleSettings"}, {"type": "UnderVeil"},
                 {"type": "MeshRenderer", "sortingOrder": 5}]},
             {"name": "EscHint", "id": "escHint", "active": False, "position": [0, -150],
              "components": [{"type": "SpriteRenderer", "sprite": sprite("ui", "esc_hint")}]}]}]}


def ending():
    """The credits after the last level; Jump or a few seconds lead back to the title."""
    templates = {n: "audio/%s.json" % n.lower() for n in ["Music", "Ambience"]}
    templates.update({"SystemTime": "templates/system_time.json",
                      "SystemAudio": "templates/system_audio.json"})
    # White text cannot be read over the pale moon of the background (its top is 22 above the
    # canvas's middle, its left edge 108 right of it), so the credits stand above it.
    lines = [("Stretchling", 32, 130), ("Thank you for playing!", 18, 92),
             ("Made by the Stretchling developers", 16, 60),
             ("Code, levels, pictures and sounds: the Stretchling team", 14, 36)]
    labels = [{"name": "Credit%d" % i, "position": [0, y], "components": [
        {"type": "TextLabel", "text": text, "fontSize": size, "alignment": 1, "anchor": 4},
        {"type": "MeshRenderer", "sortingOrder": 5}]} for i, (text, size, y) in enumerate(lines)]
    labels.append({"name": "Press", "position": [0, -100], "components": [
        {"type": "TextLabel", "text": "{Jump}: back to the title", "fontSize": 14,
         "alignment": 1, "anchor": 4, "color": [1, 1, 0.85, 1]},
        {"type": "ControlHint"}, {"type": "MeshRenderer", "sortingOrder": 5}]})
    return {"templates": templates, "objects": [
        {"name": "SystemMain", "components": [
            {"type": "SystemMain", "m_systems": [ref("SystemTime"), ref("SystemAudio")],
             "m_music": ref("Music"), "m_soundAmbient": ref("Ambience")}]},
        {"name": "Main Camera", "position": [0, 0, -10], "components": [
            {"type": "Camera", "backgroundColor": [0.36, 0.55, 0.75]}, {"type": "AudioListener"}],
         "children": [{"name": "Background", "position": [0, 0, 10], "components": [
             {"type": "SpriteRenderer", "sprite": "sprites/background.png",
              "sortingOrder": -100}]}]},
        {"name": "Ending", "components": [
            {"type": "Ending", "m_nextScene": "Title", "m_showTime": 12}],
         "children": labels}]}


LEVELS = []  # (scene name, file, builder args)


def main():
    cue_templates()
    shared_templates()
    write("title.json", title(LEVELS[0][0]))
    write("ending.json", ending())
    for i, (name, kwargs) in enumerate(LEVELS):
        nxt = LEVELS[i + 1][0] if i + 1 < len(LEVELS) else "Ending"
        write("levels/%s.json" % name.lower(), level(name, next_scene=nxt, **kwargs))
    write_scene_list()
    # A level taken out of the chain leaves no file behind.
    kept = {"%s.json" % n.lower() for n, _ in LEVELS}
    for old in os.listdir(os.path.join(HERE, "levels")):
        if old.endswith(".json") and old not in kept:
            if CHECK:
                STALE.append("scenes/levels/" + old)
            else:
                os.remove(os.path.join(HERE, "levels", old))
    if STALE:
        for path in STALE:
            print("%s: not what scenes/make_levels.py writes; run it and commit the result" % path)
        sys.exit(1)


def write_scene_list():
    """project.json's scene list: the title, the levels in order, the ending. The rest of the
    file is left as it is written."""
    path = os.path.join(HERE, "..", "project.json")
    with open(path) as f:
        text = f.read()
    entries = [("Title", "title.json")] + [(n, "levels/%s.json" % n.lower()) for n, _ in LEVELS]
    entries.append(("Ending", "ending.json"))
    lines = ",\n".join('    { "name": "%s", "file": "%s" }' % e for e in entries)
    start = text.index('"scenes": [')
    end = text.index("]", start)
    put(path, text[:start] + '"scenes": [\n' + lines + "\n  " + text[end:])


LEVELS += [
    ("Walk", dict(hint="Walk with {Horizontal}, jump with {Jump}.", rows=[
        "#....................#",
        "#....................#",
        "#..##................#",
        "#.................G..#",
        "#.P.......###...######",
        "#######..#############",
        "######################",
    ])),
    ("Reach", dict(hint="Do not jump under spikes. Up the shaft with {ExpandUp}, then right "
                        "with {ExpandRight}.",
                   max_blocks=5, rows=[
        "################",
        "#########......#",
        "#########VV....#",
        "#########..G...#",
        "#########..#####",
        "#VVVVVVV...#####",
        "#.P........#####",
        "################",
    ])),
    ("Climb", dict(hint="Reach over the ledge, then {Contract} shrinks you from the feet up.",
                   max_blocks=5, rows=[
        "#####......######",
        "#....VVVVVV.....#",
        "#.............G.#",
        "#........#######",
        "#.P.....X#######",
        "#################",
    ])),
    ("Tower", dict(hint="One ledge, then the next.", rows=[
        "#............#",
        "#............#",
        "#..........G.#",
        "#.......######",
        "#.......######",
        "#....#########",
        "#.P..#########",
        "##############",
    ])),
    ("Bridge", dict(hint="Too wide to jump: grow across the gap, then climb the wall under the spikes.",
                    max_blocks=5, rows=[
        "#.....................#",
        "#.........####........#",
        "#.........VVV.........#",
        "#...............G.....#",
        "#............##########",
        "#.P..........##########",
        "######....#############",
        "######XXXX#############",
        "#######################",
    ])),
    ("Crouch", dict(hint="{Crouch} ducks. Crawl: grow {ExpandRight}, then {Contract}. A low ceiling "
                    "keeps you down.", rows=[
        "#..................#",
        "#..................#",
        "###############....#",
        "#VVVVV#########....#",
        "#.P..............G.#",
        "####################",
    ])),
    ("Burrow", dict(hint="Up the ledge, then through the tunnel.", rows=[
        "#.........#######...#",
        "#.........#######...#",
        "#.........#######...#",
        "#.................G.#",
        "#.......#############",
        "#.P.....#############",
        "#####################",
    ])),
    ("Carry", dict(hint="Touch the cake with any block to pick it up. The door opens once "
                   "it is on the plate.", rows=[
        "#..................#",
        "#..................#",
        "#........c.........#",
        "#........####......#",
        "#.P......####..C.G.#",
        "####################",
    ])),
    ("Kinds", dict(hint="Each thing has its own place: the gem on the stand, the key in the "
                   "lock.", rows=[
        "#..................#",
        "#..................#",
        "#............k.....#",
        "#............####..#",
        "#G.P.g.K.H...####..#",
        "####################",
    ])),
    ("Handover", dict(hint="The cake rides on the top block and passes down as the body "
                      "shrinks.", rows=[
        "#..................#",
        "#..................#",
        "#..................#",
        "#.........C....G...#",
        "#.........#########",
        "#.P.c.....#########",
        "###################",
    ])),
    ("Pair", dict(hint="A block carries one thing. Two things want two blocks.", rows=[
        "#......................#",
        "#......................#",
        "#.P.g.k................#",
        "##########.............#",
        "#................K...G.#",
        "#.............H.########",
        "########################",
    ])),
    ("Spikes", dict(hint="Spikes hurt, above and below. Too low to jump: bridge the pit.", rows=[
        "#####################",
        "#...................#",
        "#....######.........#",
        "#.....VVVVV......G..#",
        "#.P..........########",
        "#######..############",
        "#######XX############",
        "#####################",
    ])),
    ("Thorns", dict(hint="Thorns above and below. Reach the door on the ledge without touching "
                    "them.", max_blocks=7, rows=[
        "####################",
        "#....##########....#",
        "#.....VVVVVVVVV....#",
        "####.....G.........#",
        "#VVV.....#.........#",
        "#.P...XXX#.........#",
        "####################",
    ])),
    ("Crusher", dict(hint="The spikes come down now and then. Stay low: {Crouch} and crawl.", rows=[
        "######################",
        "#....................#",
        "#.....##########.....#",
        "#.....WWWWWWWWWW.....#",
        "#.P...............G..#",
        "#########..###..######",
        "#########XX###XX######",
        "######################",
    ])),
    ("Lotion", dict(hint="Three blocks cannot bridge this pit. Lotion makes room for one more.",
                    max_blocks=3, rows=[
        "#########################",
        "#########################",
        "#.......#######.........#",
        "#.......VVVVVVV.....G...#",
        "#.P...L..........########",
        "##########...############",
        "##########XXX############",
        "#########################",
    ])),
    ("Summit", dict(hint="Two blocks are not enough. Find more.", max_blocks=2, rows=[
        "##############################",
        "##############################",
        "#.....#####.....#######......#",
        "#.....VVVVV.....VVVVVVV....G.#",
        "#.P.L........L...........#####",
        "########..########...#########",
        "########XX########XXX#########",
        "##############################",
    ])),
    ("Branch", dict(hint="This body branches: press towards a block to select it, then grow "
                    "from it.", multilimb=True, max_blocks=9, rows=[
        "#......########",
        "#.......VVVVVV#",
        "#....G....C...#",
        "######....c...#",
        "######PXXX#XXX#",
        "###############",
    ])),
    ("Fork", dict(hint="Branch out to both sides: each cake to the plate above it, then up to "
                  "the door.", multilimb=True, max_blocks=8, rows=[
        "#.........#",
        "#....G....#",
        "#...C#C...#",
        "#.........#",
        "#...cPc...#",
        "###########",
    ])),
    ("Diner", dict(hint="Diners can set off a tile that you cannot. Get up there and give this "
                   "one a push.", rows=[
        "#........#######.......#",
        "#........VVVVVVV.......#",
        "#......................#",
        "#.............D........#",
        "#........##XX###.#######",
        "#.P......#######.#######",
        "################T#######",
        "########################",
    ])),
    ("Finale", dict(hint=None, max_blocks=3, rows=[
        "##########################",
        "#.......VVVV.............#",
        "#........................#",
        "#.......c.......#######..#",
        "#.......####.....VVVVV...#",
        "#.P..L..####..C.........G#",
        "##################..######",
        "##################XX######",
    ])),
]

if __name__ == "__main__":
    main()
