// World, route and scenario.
