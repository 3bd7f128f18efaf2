// A tab closed in the middle of a room, without the home button, at once after a move, and
// the game opened in a new tab: in a close-up, and on a wall just after a pick-up.
"use strict";

const { testLeavingMidRoom } = require("./leaving_mid_room");

testLeavingMidRoom([
  { name: "closed in a close-up", moves: "openCloseUp", leave: "close" },
  { name: "closed on a wall just after a pick-up", moves: "pickUpOnWall", leave: "close" },
]);
