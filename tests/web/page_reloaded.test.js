// A page reloaded in the middle of a room, without the home button, at once after a move: on
// a wall just after a pick-up, and in a close-up while IndexedDB refuses every write.
"use strict";

const { testLeavingMidRoom } = require("./leaving_mid_room");

testLeavingMidRoom([
  { name: "reloaded on a wall just after a pick-up", moves: "pickUpOnWall", leave: "reload" },
  { name: "reloaded in a close-up while IndexedDB refuses every write", moves: "openCloseUp", leave: "reload", refused: true },
]);
