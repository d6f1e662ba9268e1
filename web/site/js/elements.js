// The page's elements by id, for the modules that show and wire them.
export const $ = (id) => document.getElementById(id);
