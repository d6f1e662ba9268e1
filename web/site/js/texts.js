// The module's own texts for the settings: a label and a hint for each, and the
// three thruster choices in the order of their values 0, 1 and 2.
export const TEXTS = {
  1011: 'Power of thrust :',
  1012: 'Enter the strength of the reactor',
  1013: 'Initial speed :',
  1014: 'Enter the initial speed value',
  1015: 'Initial direction :',
  1016: 'Choose the initial direction of the object',
  1017: 'Deceleration :',
  1018: 'Choose the deceleration factor',
  1019: 'Gravity strength :',
  1020: 'Choose the strength of the gravity',
  1021: 'Gravity direction :',
  1022: 'Choose the direction of the gravity',
  1023: 'Rotation speed :',
  1024: 'Choose the rotation speed of the object',
  1025: 'Thruster ',
  1026: 'Choose the button to use to start the thruster',
  1027: 'Up button',
  1028: 'Fire 1 button',
  1029: 'Fire 2 button',
};
